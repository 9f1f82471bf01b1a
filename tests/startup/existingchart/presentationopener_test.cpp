#include "copyfixture.h"

#include "startup/startup.h"

#include <gtest/gtest.h>

#include <algorithm>

using copytest::CopyTest;
using copytest::Rig;

// The opener: the presentation named by "pptfile", at slide "pptpage"; it selects the slide in a
// presentation already open, else opens the file.
TEST_F(CopyTest, ThePresentationOpenerSelectsTheSlideAskedFor)
{
    struct Case {
        std::string name;
        std::string file; // "pptfile", relative to the scratch folder; empty = not set
        std::optional<std::string> page;
        bool alreadyOpen;     // the deck is the active presentation of an earlier run
        std::string selected; // the slide selected afterwards ("" = nothing stored)
        std::string message;  // the start of the one message, "" = none
        common::EndReason reason;
    };
    const std::vector<Case> cases{
        {"a slide of a file", "Deck.pptx", "2", false, "2", "", common::EndReason::done},
        {"rounded", "Deck.pptx", "3.6", false, "4", "", common::EndReason::done},
        {"page not set", "Deck.pptx", std::nullopt, false, "1", "", common::EndReason::done},
        {"open already, in other letters", "deck.PPTX", "5", true, "5", "", common::EndReason::done},
        {"past the last slide", "Deck.pptx", "9", false, "",
         "error: Slides.Item : ", common::EndReason::failed},
        {"a file that is not there", "Gone.pptx", "1", false, "", "error: The presentation ",
         common::EndReason::failed},
        {"no file named", "", "1", false, "", "", common::EndReason::failed},
    };
    for (const auto& c : cases) {
        Rig t;
        const std::string deck = t.scratch.path("Deck.pptx");
        slidestest::writePresentation(deck, 5);
        if (c.alreadyOpen) {
            t.store("ActivePresentation", deck);
            t.store("SelectedSlide", "1");
        }
        t.settings.set("ProjectInterfaceType", "openpowerpoint");
        std::string file = c.file.empty() ? std::string() : t.scratch.path(c.file);
        // Letter case matters to the file system, not to the search among open presentations.
        if (c.alreadyOpen) std::transform(file.begin(), file.end(), file.begin(), ::tolower);
        if (!file.empty()) t.settings.set("pptfile", file);
        if (c.page) t.settings.set("pptpage", *c.page);

        EXPECT_EQ(t.run([&] { startup::main(t.p); }), c.reason) << c.name;
        if (c.message.empty()) {
            EXPECT_TRUE(t.desktop.messages.empty()) << c.name << ": " << t.messageTexts().front();
        } else {
            ASSERT_EQ(t.desktop.messages.size(), 1u) << c.name;
            EXPECT_EQ(t.desktop.messages[0].text.rfind(c.message, 0), 0u)
                << c.name << ": " << t.desktop.messages[0].text;
            EXPECT_NE(t.desktop.messages[0].text.find(c.file), std::string::npos)
                << t.desktop.messages[0].text;
        }
        t.finish();
        if (!c.selected.empty()) {
            EXPECT_EQ(t.stored("ActivePresentation"), deck) << c.name;
            EXPECT_EQ(t.stored("SelectedSlide"), c.selected) << c.name;
            EXPECT_EQ(t.desktop.shownDocuments, std::vector<std::string>{deck}) << c.name;
        }
        EXPECT_FALSE(std::filesystem::exists(deck + ".bak")) << c.name; // opening changes no file
    }
}

// Without the presentation program the opener says so in two boxes.
TEST_F(CopyTest, AnOpenerWithoutThePresentationProgramSaysSo)
{
    services.powerpoint = nullptr;
    settings.set("ProjectInterfaceType", "openpowerpoint");
    settings.set("pptfile", scratch.path("deck.pptx"));
    EXPECT_EQ(run([&] { startup::main(p); }), common::EndReason::failed);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{
                                  "error: ActiveX component can't create object: PowerPoint.application",
                                  "Problem creating PowerPoint object.  Be sure PowerPoint is correctly "
                                  "installed."}));
}
