# The X round trips in a stretch of an xtrace log (xtrace --readwritedebug --monotonic-timestamps), for each
# connection: its requests, those the server answered with a reply, and the round trips, a round trip being
# one write of the client (xtrace's "received N bytes") that holds at least one answered request: the client
# sends what it has and waits for that answer. Then the answered requests by name, most first. Told for the
# whole stretch, then for each burst of it when there are several (apart by PAUSE seconds of silence).
#   awk -v windows=N -v pause=SECONDS -f round-trips.awk LOG
# Lines look like "002:<:received 96 bytes" (a write of the client), "123.456 002:<:2002a: 24:
# Request(20): GetProperty ..." (a request; xtrace counts past the protocol's 16 bits) and "123.456
# 002:>:002a:32: Reply to GetProperty: ..." (a reply).
$1 ~ /^[0-9]+:<:received$/ {
    split($1, part, ":")
    writes[part[1]]++
    next
}
$1 ~ /^[0-9]+\.[0-9]+$/ {
    if (!bursts || $1 - last >= pause)
        begun[++bursts] = $1
    last = ended[bursts] = $1
}
{
    split($2, part, ":")
    connection = part[1]
    connections[connection] = 1
    sequence = substr(part[3], length(part[3]) - 3)
    if (part[2] == "<" && $0 ~ /Request\(/) {
        count(connection, "requests")
        writeOf[connection, sequence] = writes[connection]
    } else if (part[2] == ">" && $3 == "Reply" && $4 == "to") {
        count(connection, "answered")
        name = $5
        sub(/:$/, "", name)
        names[name] = 1
        count(connection, name)
        if (!((connection, writeOf[connection, sequence]) in waited)) {
            waited[connection, writeOf[connection, sequence]] = 1
            count(connection, "trips")
        }
    }
}
END {
    tell(0, "the whole stretch")
    for (burst = 1; bursts > 1 && burst <= bursts; ++burst)
        tell(burst, sprintf("burst at +%d to +%d ms", (begun[burst] - begun[1]) * 1000,
                            (ended[burst] - begun[1]) * 1000))
}

# Counts for the whole stretch (burst 0) and the current burst.
function count(connection, what) {
    counted[0, connection, what]++
    counted[bursts, connection, what]++
}

function tell(burst, title,    connection, sorted, total, name, i, j, swapped) {
    for (connection in connections) {
        if (!counted[burst, connection, "requests"])
            continue
        printf "  %s, connection %s: %d requests, %d answered, %d round trips (%.1f a window);", title,
               connection, counted[burst, connection, "requests"], counted[burst, connection, "answered"],
               counted[burst, connection, "trips"], counted[burst, connection, "trips"] / windows
        total = 0
        for (name in names)
            if (counted[burst, connection, name])
                sorted[++total] = name
        for (i = 1; i <= total; ++i)
            for (j = i + 1; j <= total; ++j)
                if (counted[burst, connection, sorted[j]] > counted[burst, connection, sorted[i]]) {
                    swapped = sorted[i]; sorted[i] = sorted[j]; sorted[j] = swapped
                }
        for (i = 1; i <= total; ++i)
            printf " %s %d", sorted[i], counted[burst, connection, sorted[i]]
        printf "\n"
        delete sorted
    }
}
