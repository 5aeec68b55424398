// The language choice through the preferences store and the labels' texts: the first start asks,
// later starts apply the stored language without asking, English replaces the labels in table
// order, and a label a scene does not carry is passed over.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Build.h"
#include "game/frontend/SelectLanguageBehavior.h"
#include "tests/frontend/LanguageLabels.h"

using namespace engine;
using game::SelectLanguageBehavior;
using languagetest::kLabels;
namespace fs = std::filesystem;

namespace {

std::string authored(size_t i) { return "برچسب " + std::to_string(i); }

// A scene with the language panel, the panel after it (hidden as authored) and labels; each start
// of the game is a fresh runtime on the same data directory.
class Language : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("dastrova-language-" + std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    rt.reset();
    fs::remove_all(dir);
  }

  // Starts the game; `carried` says which labels the scene has (all when empty).
  void start(std::vector<bool> carried = {}) {
    rt.reset();
    RuntimeOptions o = RuntimeOptions::quiet();
    o.dataDir = dir;
    rt = std::make_unique<Runtime>(o);
    load(std::move(carried));
  }
  void load(std::vector<bool> carried = {}) {
    rt->loadSceneNow("Menu", [this, carried](Scene& s) {
      Canvas& canvas = createCanvas(s);
      SceneObject& logic = s.createObject("Language");
      lang = &logic.addComponent<SelectLanguageBehavior>();
      lang->LanguagePanel = &createUiObject(canvas.transform(), "LanguagePanel");
      lang->LoadPanel = &createUiObject(canvas.transform(), "LoadPanel");
      lang->LoadPanel->setActive(false);
      texts.clear();
      for (size_t i = 0; i < kLabels.size(); ++i) {
        Text& t = addText(canvas.transform(), "Label" + std::to_string(i), {}, authored(i));
        texts.push_back(&t);
        if (carried.empty() || carried[i]) (lang->*kLabels[i].first) = &t;
      }
    });
    frame();
  }
  void frame() { rt->frame(1.0 / 60); }

  bool panelShown() const { return lang->LanguagePanel->activeSelf(); }
  bool loadPanelShown() const { return lang->LoadPanel->activeSelf(); }
  int stored(const char* key) const { return rt->prefs().getInt(key); }
  void expectAuthored() const {
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i]->text, authored(i)) << kLabels[i].second;
  }
  void expectEnglish() const {
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i]->text, kLabels[i].second) << i;
  }

  fs::path dir;
  std::unique_ptr<Runtime> rt;
  SelectLanguageBehavior* lang = nullptr;
  std::vector<Text*> texts;
};

}  // namespace

TEST_F(Language, TheFirstStartShowsTheLanguagePanelAndKeepsTheAuthoredTexts) {
  start();
  EXPECT_TRUE(panelShown());
  EXPECT_FALSE(loadPanelShown());  // left as the scene has it
  EXPECT_FALSE(rt->prefs().hasKey("SLanguage"));
  expectAuthored();
  // Until a language is chosen, every start asks again.
  start();
  EXPECT_TRUE(panelShown());
}

TEST_F(Language, EnglishIsStoredAndEveryLaterStartSkipsThePanelWithTheEnglishTexts) {
  start();
  lang->English();
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(loadPanelShown());
  EXPECT_EQ(stored("SLanguage"), 1);
  EXPECT_EQ(stored("Lang"), 1);
  expectEnglish();
  frame();  // the store is written at the end of the frame

  start();
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(loadPanelShown());
  expectEnglish();
}

TEST_F(Language, FarsiIsStoredAndEveryLaterStartSkipsThePanelWithTheAuthoredTexts) {
  start();
  lang->Farsi();
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(loadPanelShown());
  EXPECT_EQ(stored("SLanguage"), 1);
  EXPECT_EQ(stored("Lang"), 0);
  expectAuthored();
  frame();

  start();
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(loadPanelShown());
  expectAuthored();
}

TEST_F(Language, FarsiAfterEnglishInOneRunKeepsTheEnglishTextsUntilTheSceneLoadsAgain) {
  start();
  lang->English();
  lang->Farsi();
  EXPECT_EQ(stored("Lang"), 0);
  expectEnglish();  // the authored texts are not restored
  load();
  expectAuthored();
}

TEST_F(Language, AnyLangButZeroIsEnglish) {
  for (int value : {2, -1, 7}) {
    SCOPED_TRACE(value);
    start();
    rt->prefs().setInt("SLanguage", 1);
    rt->prefs().setInt("Lang", value);
    load();
    expectEnglish();
  }
}

TEST_F(Language, LabelsTheSceneDoesNotCarryArePassedOver) {
  // Only the gameplay labels, as the world has them.
  std::vector<bool> carried(kLabels.size(), false);
  for (size_t i : {1u, 18u, 19u, 20u, 21u}) carried[i] = true;
  start(carried);
  lang->English();
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(texts[i]->text, carried[i] ? kLabels[i].second : authored(i)) << i;
}

TEST_F(Language, EnglishGoesOnInTableOrder) {
  start();
  // One label wired twice takes the later of the two texts.
  lang->SelectCarInMain = texts[21];
  lang->English();
  EXPECT_EQ(texts[21]->text, "Roll");
}
