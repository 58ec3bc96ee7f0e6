/*
 * Checks the command forms shown to the person against the command parser. In a form, a word
 * written "a|b" offers choices, REGION stands for every region form, and upper-case placeholders
 * take the sample values listed below; expansions turns a form into every text it stands for. The
 * tests require each such text to parse and print back unchanged, every kind of command and region
 * to have a form, and each desktop's list to hold only its own commands and wording.
 */
#include "core/Command.h"
#include "core/CommandForms.h"
#include "core/Words.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace quillmere {
namespace {

// Values of the person's own that each placeholder of a form stands for.
const std::map<std::string, std::vector<std::string>> samples{
    {"NUMBER", {"2", "-1"}},
    {"POINTS", {"-100"}},
    {"PIXELS", {"40"}},
    {"NAME", {"Work", "Late night"}},
    {"SHARE", {"2/3", "0.4"}},
    {"ROW-COLUMN-sixth", {"top-left-sixth", "bottom-center-sixth", "bottom-right-sixth"}},
};

// Declared ahead because expansions and regionTexts call each other for REGION.
std::vector<std::string> regionTexts();

// Every text a form stands for: each choice of a word written "a|b", each sample of a placeholder.
std::vector<std::string> expansions(const std::string& form) {
    // Starting from one empty text lets the first word join with no leading space, and texts grow
    // as a cross product: "rotate 90|180|270" gives three texts, and a form with a two-way word
    // and a three-way word gives six.
    std::vector<std::string> texts{""};
    for (std::string_view word : words(form)) {
        std::vector<std::string> choices;
        // A word is REGION, a placeholder with samples, or a plain word split on '|'; a word with
        // no bar is its own only choice.
        if (word == "REGION")
            choices = regionTexts();
        else if (samples.contains(std::string(word)))
            choices = samples.at(std::string(word));
        else
            for (std::string_view choice : splitDroppingEmpty(word, '|'))
                choices.emplace_back(choice);
        std::vector<std::string> longer;
        for (const std::string& text : texts)
            for (const std::string& choice : choices)
                longer.push_back(text.empty() ? choice : text + " " + choice);
        texts = std::move(longer);
    }
    return texts;
}

std::vector<std::string> regionTexts() {
    std::vector<std::string> texts;
    // Expands every region form, so REGION covers every region text.
    for (const CommandForm& form : regionForms().forms)
        for (const std::string& text : expansions(form.words))
            texts.push_back(text);
    return texts;
}

constexpr DesktopWords everyDesktop[] = {DesktopWords::mac, DesktopWords::linuxDesktop};

TEST(CommandForms, EveryTextTheyShowIsACommandAsThePrinterWritesIt) {
    // Every text from both desktops' forms must parse and then print back exactly as written.
    for (DesktopWords words : everyDesktop)
        for (const CommandFormGroup& group : commandForms(words))
            for (const CommandForm& form : group.forms)
                for (const std::string& text : expansions(form.words)) {
                    const auto command = Command::parse(text);
                    ASSERT_TRUE(command.has_value()) << text << ", from " << form.words;
                    EXPECT_EQ(command->text(), text) << form.words;
                }
}

TEST(CommandForms, ShowEveryCommandInOneFormEachOnTheSimulatedDesktop) {
    std::set<std::size_t> shown;
    std::set<std::string> firstTexts;
    for (const CommandFormGroup& group : commandForms(DesktopWords::mac))
        for (const CommandForm& form : group.forms) {
            // insert answers false for words already seen, which catches a form listed twice.
            EXPECT_TRUE(firstTexts.insert(form.words).second) << form.words << " is shown twice";
            for (const std::string& text : expansions(form.words))
                if (const auto command = Command::parse(text))
                    shown.insert(command->value.index());
        }
    EXPECT_EQ(shown.size(), std::variant_size_v<decltype(Command::value)>) << "a command has no form";
}

TEST(CommandForms, ShowEveryKindOfRegion) {
    std::set<std::size_t> shown;
    for (const std::string& text : regionTexts()) {
        // Region texts parse only as the argument of place.
        const auto command = Command::parse("place " + text);
        ASSERT_TRUE(command.has_value()) << text;
        shown.insert(std::get<Command::Place>(command->value).region.value.index());
    }
    EXPECT_EQ(shown.size(), std::variant_size_v<decltype(Region::value)>);
}

bool shows(const std::vector<CommandFormGroup>& groups, std::string_view words) {
    // Matches the whole word string exactly, so a form counts only when written the same way.
    for (const CommandFormGroup& group : groups)
        for (const CommandForm& form : group.forms)
            if (form.words == words)
                return true;
    return false;
}

TEST(CommandForms, WriteOutTheChoicesOfTheWordTables) {
    const auto forms = commandForms(DesktopWords::mac);
    for (std::string_view words : {"focus west|east|north|south", "layout bsp|stack|float", "rotate 90|180|270",
                                   "border horizontal|vertical POINTS", "space fullscreen next|prev",
                                   "toggle spacing|border|dim"})
        EXPECT_TRUE(shows(forms, words)) << words;
    // The third region form must spell out the four corners.
    EXPECT_EQ(regionForms().forms[2].words, "top-left|top-right|bottom-left|bottom-right");
}

// A Linux desktop has no full-screen Spaces, names one thing one way and measures in pixels.
TEST(CommandForms, ListOnEachDesktopOnlyWhatItHasInItsOwnWords) {
    const struct {
        std::string_view words;
        bool onMac;
        bool onLinux;
    } cases[] = {
        {"space fullscreen next|prev", true, false},
        {"fullscreen pair", true, false},
        {"fullscreen", true, true},
        {"border horizontal|vertical POINTS", true, false},
        {"border horizontal|vertical PIXELS", false, true},
        {"space next|prev", true, true},
    };
    const auto macForms = commandForms(DesktopWords::mac);
    const auto linuxForms = commandForms(DesktopWords::linuxDesktop);
    for (const auto& test : cases) {
        EXPECT_EQ(shows(macForms, test.words), test.onMac) << test.words;
        EXPECT_EQ(shows(linuxForms, test.words), test.onLinux) << test.words;
    }
    for (const CommandFormGroup& group : linuxForms) {
        // Both group titles and form meanings are searched for the word "Space".
        EXPECT_EQ(std::string_view(group.title).find("Space"), std::string_view::npos) << group.title;
        for (const CommandForm& form : group.forms)
            EXPECT_EQ(form.meaning.find("Space"), std::string_view::npos) << form.meaning;
    }
}

} // namespace
} // namespace quillmere
