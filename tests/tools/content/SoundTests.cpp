// Sound recipes: what a recipe may say, how its runs become sox arguments, and the clips sox makes from
// them, incrementally; plus the clips the build made.
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "tools/content/ContentRules.h"
#include "tools/content/SoundGenerator.h"
#include "tools/content/SoundRecipe.h"

using namespace content_test;
namespace fs = std::filesystem;

namespace {

TEST(SoundRecipeTest, RunsAreLinesWithContinuationsCommentsAndAnOptionalSoxWord) {
    std::vector<SoundRecipe::Problem> problems;
    const std::optional<SoundRecipe> recipe = SoundRecipe::Parse("chime",
                                                                 "# a comment\n"
                                                                 "\n"
                                                                 "sox -n {a} synth 0.1 \\\n"
                                                                 "    sine 440\n"
                                                                 "-m {a} {a} {out} norm -3\n",
                                                                 problems);
    ASSERT_TRUE(recipe) << (problems.empty() ? "" : problems[0].message);
    ASSERT_EQ(recipe->runs.size(), 2u);
    EXPECT_EQ(recipe->runs[0], (std::vector<std::string>{"-n", "{a}", "synth", "0.1", "sine", "440"}));
    EXPECT_EQ(recipe->lines, (std::vector<int>{3, 5}));
    // Arguments() fills in the placeholders of one run, here the second: {out} becomes the clip's
    // path, and any other name such as {a} becomes a .wav of that name in the scratch folder.
    // Plain words pass through unchanged.
    EXPECT_EQ(recipe->Arguments(1, "/out/chime.wav", "/scratch"),
              (std::vector<std::string>{"-m", "/scratch/a.wav", "/scratch/a.wav", "/out/chime.wav", "norm", "-3"}));
}

TEST(SoundRecipeTest, ARecipeCanNameNoPathPipeOrCommand) {
    struct Case {
        const char* text;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"sox -n |rm {out}\n", 1, "not a plain word"},
        {"sox /etc/passwd {out}\n", 1, "not a plain word"},
        {"sox ../x.wav {out}\n", 1, "not a plain word"},
        {"sox -n {out} synth 1 sine 440 ; rm x\n", 1, "not a plain word"},
        {"sox -n {out} synth 1 sine $(id)\n", 1, "not a plain word"},
        {"sox -n {Out} synth 1 sine 440\n", 1, "not a plain word"},
        {"sox -n {a} synth 1 sine 440\n", 1, "does not write {out}"},
        {"# nothing\n", 0, "no sox run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<SoundRecipe::Problem> problems;
        EXPECT_FALSE(SoundRecipe::Parse("clip", c.text, problems));
        // Stops here when the list is empty, because the next checks read its first element.
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].line, c.line);
        EXPECT_NE(problems[0].message.find(c.fragment), std::string::npos) << problems[0].message;
    }
    // The text is a valid recipe, so only the name, with its capitals and space, can be the reason
    // for the refusal.
    std::vector<SoundRecipe::Problem> problems;
    EXPECT_FALSE(SoundRecipe::Parse("Bad Name", "sox -n {out} synth 1 sine 440\n", problems));
}

// Three runs over one folder, each depending on what the previous one left there: the first makes
// both clips, the second keeps both, and the third remakes one and removes the other. It needs a
// working sox.
TEST(SoundGeneratorTest, SoxMakesEachClipOnceAndAgainOnlyWhenItsRecipeChanges) {
    engine::test::TempDir dir;
    std::vector<SoundRecipe::Problem> problems;
    // Only for texts that parse, since the result is dereferenced without a check.
    auto recipe = [&](const char* name, const char* text) { return *SoundRecipe::Parse(name, text, problems); };
    const SoundRecipe beep = recipe("beep", "sox -r 8000 -c 1 -n -b 16 {out} synth 0.25 sine 440\n");
    // The first run writes a 0.1 s tone to a scratch file, and the second names it twice as input.
    // sox joins its inputs end to end, so the clip lasts 0.1 + 0.1 = 0.2 s.
    const SoundRecipe twice = recipe("twice", "sox -r 8000 -c 1 -n -b 16 {one} synth 0.1 sine 660\n"
                                              "sox {one} {one} {out}\n");

    SoundGenerator::Result run = SoundGenerator::Run({beep, twice}, dir.path(), 2);
    ASSERT_TRUE(run.Ok()) << Describe(run.problems);
    EXPECT_EQ(run.made, 2u);
    auto clip = engine::AudioClip::FromFile("beep", dir / "Audio/beep.wav");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.25, 0.01);
    EXPECT_NEAR(engine::AudioClip::FromFile("twice", dir / "Audio/twice.wav")->length(), 0.2, 0.01);
    // Intermediate files such as {one} must not outlive the run.
    EXPECT_FALSE(fs::exists(dir / ".sound-scratch"));

    run = SoundGenerator::Run({beep, twice}, dir.path(), 2);
    EXPECT_EQ(run.kept, 2u);
    EXPECT_EQ(run.made, 0u);

    // Same name but a different text, so the clip is remade at 0.5 s in place of 0.25 s. Leaving
    // "twice" out of the list is what makes its clip be removed.
    const SoundRecipe longer = recipe("beep", "sox -r 8000 -c 1 -n -b 16 {out} synth 0.5 sine 440\n");
    run = SoundGenerator::Run({longer}, dir.path(), 2);
    EXPECT_EQ(run.made, 1u);
    EXPECT_EQ(run.removed, 1u);
    EXPECT_FALSE(fs::exists(dir / "Audio/twice.wav"));
    EXPECT_NEAR(engine::AudioClip::FromFile("beep", dir / "Audio/beep.wav")->length(), 0.5, 0.01);
}

TEST(SoundGeneratorTest, AFailingRunIsAProblemAtItsLine) {
    engine::test::TempDir dir;
    std::vector<SoundRecipe::Problem> problems;
    // The unknown wave name is still a plain word, so Parse accepts it and the failure comes only
    // when sox runs.
    const SoundRecipe broken =
        *SoundRecipe::Parse("broken", "# first\nsox -n {out} synth 0.1 nosuchwave 440\n", problems);
    const SoundGenerator::Result run = SoundGenerator::Run({broken}, dir.path(), 1);
    ASSERT_EQ(run.problems.size(), 1u);
    EXPECT_TRUE(Has(run.problems, "sounds/broken.sox", 1, std::nullopt, "sox failed")) << Describe(run.problems);
    // A failed run must leave no clip that could be taken for a finished one.
    EXPECT_FALSE(fs::exists(dir / "Audio/broken.wav"));
}

// Reads the clips already generated under kGenerated and makes none itself, so the build must have
// produced them first. Effects must last between 0.02 and 2.5 s, which catches both empty and
// overlong clips.
TEST(GeneratedSoundsTest, EveryClipTheGamePlaysIsShortAndThereAreTwoTracks) {
    for (const std::string_view name : content::kClips) {
        auto clip = engine::AudioClip::FromFile(std::string(name), kGenerated / "Audio" / (std::string(name) + ".wav"));
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.02) << name;
        EXPECT_LT(clip->length(), 2.5) << name;
    }
    // The music tracks are checked by name with their own limits, 10 to 90 s, far above those for
    // the effects.
    for (const char* name : {"background_music_1", "background_music_2"}) {
        auto clip = engine::AudioClip::FromFile(name, kGenerated / "Audio" / (std::string(name) + ".wav"));
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 10.0) << name;
        EXPECT_LT(clip->length(), 90.0) << name;
    }
}

} // namespace
