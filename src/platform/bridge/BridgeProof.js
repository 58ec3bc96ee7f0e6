// How a bridge proves that it holds the token of Quillmere's run without showing it on the bus
// (src/platform/bridge/BridgeProtocol.h): HMAC-SHA256, written once for the KWin script and the GNOME Shell
// extension, since KWin gives its scripts nothing of the kind. Plain arithmetic on 32-bit numbers, for KWin
// 5's engine as for GJS.

const bridgeSha256Rounds = [
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
];

// A text as its UTF-8 bytes, as the bus carries it.
function bridgeUtf8(text) {
    const bytes = [];
    for (let at = 0; at < text.length; at++) {
        let code = text.charCodeAt(at);
        if (code >= 0xd800 && code < 0xdc00 && at + 1 < text.length) {
            const low = text.charCodeAt(at + 1);
            if (low >= 0xdc00 && low < 0xe000) {
                code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                at++;
            }
        }
        if (code >= 0xd800 && code < 0xe000)
            code = 0xfffd;
        if (code < 0x80) {
            bytes.push(code);
        } else if (code < 0x800) {
            bytes.push(0xc0 | (code >> 6), 0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            bytes.push(0xe0 | (code >> 12), 0x80 | ((code >> 6) & 0x3f), 0x80 | (code & 0x3f));
        } else {
            bytes.push(0xf0 | (code >> 18), 0x80 | ((code >> 12) & 0x3f), 0x80 | ((code >> 6) & 0x3f),
                0x80 | (code & 0x3f));
        }
    }
    return bytes;
}

// The SHA-256 of an array of bytes, as 32 bytes.
function bridgeSha256(message) {
    const hash = [
        0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
    ];
    const padded = message.slice();
    padded.push(0x80);
    while (padded.length % 64 !== 56)
        padded.push(0);
    // The length in bits, as 64 bits: messages here are far below 2^32 bits.
    const bits = message.length * 8;
    padded.push(0, 0, 0, 0, (bits >>> 24) & 0xff, (bits >>> 16) & 0xff, (bits >>> 8) & 0xff, bits & 0xff);
    const words = new Array(64);
    const rotate = (word, by) => (word >>> by) | (word << (32 - by));
    for (let block = 0; block < padded.length; block += 64) {
        for (let i = 0; i < 16; i++) {
            const at = block + 4 * i;
            words[i] = (padded[at] << 24) | (padded[at + 1] << 16) | (padded[at + 2] << 8) | padded[at + 3];
        }
        for (let i = 16; i < 64; i++) {
            const before = words[i - 15], late = words[i - 2];
            const s0 = rotate(before, 7) ^ rotate(before, 18) ^ (before >>> 3);
            const s1 = rotate(late, 17) ^ rotate(late, 19) ^ (late >>> 10);
            words[i] = (words[i - 16] + s0 + words[i - 7] + s1) | 0;
        }
        let a = hash[0], b = hash[1], c = hash[2], d = hash[3], e = hash[4], f = hash[5], g = hash[6],
            h = hash[7];
        for (let i = 0; i < 64; i++) {
            const t1 = (h + (rotate(e, 6) ^ rotate(e, 11) ^ rotate(e, 25)) + ((e & f) ^ (~e & g)) +
                bridgeSha256Rounds[i] + words[i]) | 0;
            const t2 = ((rotate(a, 2) ^ rotate(a, 13) ^ rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c))) | 0;
            h = g;
            g = f;
            f = e;
            e = (d + t1) | 0;
            d = c;
            c = b;
            b = a;
            a = (t1 + t2) | 0;
        }
        hash[0] = (hash[0] + a) | 0;
        hash[1] = (hash[1] + b) | 0;
        hash[2] = (hash[2] + c) | 0;
        hash[3] = (hash[3] + d) | 0;
        hash[4] = (hash[4] + e) | 0;
        hash[5] = (hash[5] + f) | 0;
        hash[6] = (hash[6] + g) | 0;
        hash[7] = (hash[7] + h) | 0;
    }
    const digest = [];
    for (let i = 0; i < 8; i++)
        digest.push((hash[i] >>> 24) & 0xff, (hash[i] >>> 16) & 0xff, (hash[i] >>> 8) & 0xff, hash[i] & 0xff);
    return digest;
}

// HMAC-SHA256 of arrays of bytes, as lower-case hex.
function bridgeHmacSha256(key, message) {
    let block = key.length > 64 ? bridgeSha256(key) : key.slice();
    while (block.length < 64)
        block.push(0);
    const inner = bridgeSha256(block.map(byte => byte ^ 0x36).concat(message));
    const outer = bridgeSha256(block.map(byte => byte ^ 0x5c).concat(inner));
    return outer.map(byte => (byte < 16 ? '0' : '') + byte.toString(16)).join('');
}

// The proof of the token over a text, as the protocol keys it: with the token's text.
function bridgeProof(token, text) {
    return bridgeHmacSha256(bridgeUtf8(token), bridgeUtf8(text));
}

// A nonce for a Hello: it need not be secret, only never used before with the token. Math.random is what
// KWin's engine offers; 128 bits of it do not repeat.
function bridgeNonce() {
    let nonce = '';
    for (let part = 0; part < 4; part++)
        nonce += (0x100000000 + Math.floor(Math.random() * 0x100000000)).toString(16).slice(1);
    return nonce;
}
