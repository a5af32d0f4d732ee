// Cross-promotion: the promo file and its holder, the promo image, the promo button, the promo panel
// and the more-games panel.
#include <gtest/gtest.h>

#include "core/NrbfBytes.h"
#include "core/PlayerDataSerializeable.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/CrossPromotion.h"
#include "services/MoreGames.h"
#include "services/PromoButton.h"
#include "services/PromoClickController.h"
#include "services/PromoController.h"
#include "services/PromoData.h"
#include "services/PromoDataController.h"
#include "services/StorePage.h"
#include "ServicesFixture.h"

namespace {

using engine::Device;
using Entry = PromoDataSerializeableScript;

// Expected links come from the same builder the services use, so these tests check which game is
// opened, not how the address is spelled.
std::string Page(const std::string& id) { return store_page::For(id); }

class Promo : public testing_support::ServicesTest {
 protected:
  /// A promo holder with three default entries, as a scene carries it.
  PromoDataController* MakeHolder() {
    // The holder loads its data as the node wakes, so the default entries must be attached and
    // linked before SetActive(true). Defaults and holder share one node, which is why
    // defaultPlayerDataObject points at n itself.
    engine::Node* n = Make("PromoHolders");
    n->SetActive(false);
    auto* defaults = n->AddComponent<PromoData>();
    defaults->PromoListList = {{1, Page("com.example.one"), false},
                               {2, Page("com.example.two"), false},
                               {3, Page("com.example.three"), false}};
    auto* holder = n->AddComponent<PromoDataController>();
    holder->defaultPlayerDataObject = n;
    n->SetActive(true);
    return holder;
  }
  // Plays a new start of the game: every node and component of the old engine is gone, while files
  // in the data folder stay and are read by the new holder. Pointers taken before the call must
  // not be used after it.
  PromoDataController* Restart() {
    engine_.reset();  // the old host goes before the new one becomes current
    engine_ = std::make_unique<engine::Engine>();
    return MakeHolder();
  }
  static void WriteFile(const std::vector<uint8_t>& bytes) {
    // The call gives back an error that is false on success, hence ASSERT_FALSE. A failed ASSERT
    // leaves only this helper; the calling test runs on.
    ASSERT_FALSE(engine::Storage::ReplaceAtomically(PromoDataController::FilePath(), bytes));
  }
  // Reads the file itself rather than the holder's memory, so a change that was never saved shows
  // up. On a parse failure it reports the error and returns an empty record, which then fails the
  // caller's comparison.
  static PromoDataSrialized FileRecord() {
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(engine::Storage::ReadAll(PromoDataController::FilePath(), bytes));
    auto record = PromoDataSrialized::Deserialize(bytes);
    EXPECT_TRUE(record) << record.Error();
    return record ? record.Value() : PromoDataSrialized{};
  }
  PromoClickController* MakeImage(int pictures) {
    engine::Node* n = Make("PromoClick");
    n->SetActive(false);
    auto* click = n->AddComponent<PromoClickController>();
    click->promoImage = Make("PromoImage", n)->AddComponent<engine::Image>();
    // Pictures are numbered from 1 to match the entries' ids: id 2 is shown with Promo2, which
    // sits at index 1 of the list.
    for (int i = 1; i <= pictures; ++i) click->promoSpriteList.push_back(engine::Sprite::Make("Promo" + std::to_string(i), 64, 64));
    n->SetActive(true);
    return click;
  }
  static bool ImageShown(PromoClickController* click) { return click->promoImage->node().activeSelf(); }
  PromoController* MakeGames(std::vector<AdsList> games) {
    auto* promo = Make("PromoController")->AddComponent<PromoController>();
    promo->adsList = std::move(games);
    return promo;
  }
  // The id doubles as the display name, so a label can be compared with the bundle id. A game that
  // isn't wide has no RectangleIcon at all.
  static AdsList Game(const std::string& id, bool wide) {
    AdsList g;
    g.Name = id;
    g.BundleId = id;
    g.Icon = engine::Sprite::Make("Icon_" + id, 64, 64);
    if (wide) g.RectangleIcon = engine::Sprite::Make("Wide_" + id, 128, 64);
    return g;
  }
};

TEST_F(Promo, AFreshFolderGetsTheDefaultsSavedAndASecondStartReadsTheFileBack) {
  auto* holder = MakeHolder();
  ASSERT_TRUE(holder->playerData.PromoListList);
  EXPECT_EQ(holder->playerData.PromoListList->size(), 3u);
  EXPECT_EQ(FileRecord(), holder->playerData);
  // The path is logged when an existing file is read, so its absence shows that this start found
  // none. The restart below expects the line.
  EXPECT_FALSE(log_.Contains("Path "));

  // Only the second entry is changed and saved. After the restart its flag can come from nowhere
  // but the file, because the defaults have it unclicked.
  holder->playerData.PromoListList->at(1).isPromoClicked = true;
  holder->Save();
  PromoDataController* again = Restart();
  EXPECT_TRUE(log_.Contains("Path " + engine::Storage::DataFolder() + "/Promodata.Gd"));
  EXPECT_TRUE(again->playerData.PromoListList->at(1).isPromoClicked);
  EXPECT_EQ(again->playerData.PromoListList->at(2).gameLink, Page("com.example.three"));
}

TEST_F(Promo, TheFileIsLaidOutLikeTheSaveFileWithTheRecordsOwnNames) {
  PromoDataSrialized record;
  record.PromoListList = std::vector<Entry>{{1, "a", true}, {2, "b", false}};
  const NrbfGraph graph = record.ToNrbf();
  const NrbfClassObject* root = graph.Class(NrbfValue::Object(graph.root));
  ASSERT_TRUE(root);
  EXPECT_EQ(graph.LayoutOf(*root).name, "PromoDataSrialized");
  EXPECT_EQ(graph.LayoutOf(*root).memberNames, (std::vector<std::string>{"PromoListList"}));
  const NrbfClassObject* list = graph.Class(*graph.Member(*root, "PromoListList"));
  ASSERT_TRUE(list);
  // These are the private fields of a .NET List, under the names its binary serializer writes.
  // They have to match to the letter for the layout to stay the same.
  EXPECT_EQ(graph.LayoutOf(*list).memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
  EXPECT_NE(graph.LayoutOf(*list).name.find("System.Collections.Generic.List`1[[PromoDataSerializeableScript"),
            std::string::npos);
  const NrbfArrayObject* items = graph.Array(*graph.Member(*list, "_items"));
  ASSERT_TRUE(items);
  EXPECT_EQ(items->count, 4u) << "the capacity a list grown one at a time has";
  const NrbfClassObject* entry = graph.Class(items->At(0));
  ASSERT_TRUE(entry);
  EXPECT_EQ(graph.LayoutOf(*entry).memberNames, (std::vector<std::string>{"Id", "gameLink", "isPromoClicked"}));
  auto back = PromoDataSrialized::Deserialize(record.Serialize());
  ASSERT_TRUE(back) << back.Error();
  EXPECT_EQ(back.Value(), record);
}

TEST_F(Promo, DamagedOrForeignFilesGiveTheDefaultsWrittenOverThem) {
  PromoDataSrialized rich;
  // Four clicked entries, against three unclicked defaults: anything rescued from a damaged copy
  // would show as a different count or flag.
  rich.PromoListList = std::vector<Entry>{{1, "x", true}, {2, "y", true}, {3, "z", true}, {4, "w", true}};
  const std::vector<uint8_t> good = rich.Serialize();
  PromoDataSrialized noList;
  // A stream built by hand and complete to its end record, so it is turned away for its root class
  // and not for being cut short.
  const std::vector<uint8_t> foreignRoot = NrbfBytes()
                                               .Header(1)
                                               .Library(2, "Other")
                                               .U8({0x05})
                                               .I32(1)
                                               .Str("PlayerDataSerializeable")
                                               .I32(0)
                                               .I32(2)
                                               .End()
                                               .data;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"all but the end record", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"another root class", foreignRoot},
      {"the save file", PlayerDataSerializeable{}.Serialize()},
      {"no promo list", noList.Serialize()},
      {"not the format", {'h', 'e', 'l', 'l', 'o'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The bytes must be on disk before Restart, since the new holder reads them while it wakes.
    WriteFile(c.bytes);
    PromoDataController* holder = Restart();
    ASSERT_TRUE(holder->playerData.PromoListList);
    EXPECT_EQ(holder->playerData.PromoListList->size(), 3u) << "the defaults";
    EXPECT_EQ(FileRecord(), holder->playerData) << "the defaults replaced the file at once";
  }
}

TEST_F(Promo, TheImageShowsOnlyUnclickedEntriesWithAPictureAndGoesOffAfterFourMissesPerEntry) {
  auto* holder = MakeHolder();
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    bool shown;
    int shownId;
  };
  const Case cases[] = {
      {"every entry clicked", {{1, "a", true}, {2, "b", true}, {3, "c", true}}, false, 0},
      {"ids beyond the pictures", {{0, "a", false}, {4, "b", false}, {-7, "c", false}, {99, "d", false}}, false, 0},
      {"one left", {{1, "a", true}, {2, "b", false}, {3, "c", true}}, true, 2},
      {"empty list", {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    holder->playerData.PromoListList = c.entries;
    // The draw gives up after four tries per entry, 4 * 3 = 12 here, and by bad luck all could
    // miss the one usable entry. A fixed seed makes the outcome the same on each run.
    engine::Random::Seed(3);
    auto* click = MakeImage(3);
    EXPECT_EQ(ImageShown(click), c.shown);
    if (c.shown) {
      ASSERT_TRUE(click->promo);
      EXPECT_EQ(click->promo->Id, c.shownId);
      EXPECT_EQ(click->promoImage->spriteName(), "Promo" + std::to_string(c.shownId));
    }
    click->PromoteGame();  // nothing shown: nothing happens
    // The node is removed at once, so the next case starts without this image in the scene.
    host().DestroyNow(&click->node());
  }
}

TEST_F(Promo, AClickIsSavedAndOpensTheStorePageAndTheEntryIsNeverShownAgain) {
  auto* holder = MakeHolder();
  // With the first entry already clicked, only id 2 can be drawn, and the checks below don't
  // depend on chance.
  holder->playerData.PromoListList = std::vector<Entry>{{1, Page("com.example.one"), true},
                                                        {2, Page("com.example.two"), false}};
  auto* click = MakeImage(3);
  ASSERT_TRUE(click->promo && click->promo->Id == 2);
  // Clears the list of opened links, so that the exact comparison below sees this click alone.
  Device::Reset();
  click->PromoteGame();
  ASSERT_EQ(Device::OpenedUrls(), (std::vector<std::string>{Page("com.example.two")}));
  EXPECT_TRUE(FileRecord().PromoListList->at(1).isPromoClicked);
  // The click used up the last unclicked entry, so the next draw finds nothing and the image goes
  // off without a restart.
  EXPECT_FALSE(ImageShown(click)) << "nothing left to promote";

  PromoDataController* again = Restart();
  EXPECT_TRUE(again->playerData.PromoListList->at(1).isPromoClicked);
  EXPECT_FALSE(ImageShown(MakeImage(3)));
}

TEST_F(Promo, ALinkFromTheFileThatIsNotAStorePageIsNeverOpened) {
  auto* holder = MakeHolder();
  // Each link fails in its own way: a script scheme, a store-like path on another host, an id with
  // shell characters, an empty id, a local file, and a proper page with an extra parameter. The
  // last shows that a link must match as a whole, not just begin well.
  const std::string links[] = {"javascript:alert(1)", "https://elsewhere.example/store/apps/details?id=a.b",
                               Page("a.b;rm -rf ~"), Page(""), "file:///etc/passwd", Page("com.example.one") + "&x=1"};
  for (const std::string& link : links) {
    SCOPED_TRACE(link);
    // One entry with id 1 and one picture: the image is sure to show it, so PromoteGame really
    // reaches the link check.
    holder->playerData.PromoListList = std::vector<Entry>{{1, link, false}};
    auto* click = MakeImage(1);
    Device::Reset();
    click->PromoteGame();
    EXPECT_TRUE(Device::OpenedUrls().empty());
    EXPECT_TRUE(holder->playerData.PromoListList->at(0).isPromoClicked) << "the click is still remembered";
    EXPECT_TRUE(log_.Contains("not a store page"));
    host().DestroyNow(&click->node());
  }
}

TEST_F(Promo, TheButtonRedrawsEveryFiveSecondsAndTwoAfterAClickShowingOnlyWidePicturesWhenAsked) {
  MakeRouter(Target::ENGINE);
  MakeGames({Game("com.example.narrow", false), Game("com.example.wide", true), Game("com.example.wide2", true)});
  engine::Node* n = Make("PromoButton");
  n->SetActive(false);
  auto* button = n->AddComponent<PromoButton>();
  button->myIconImage = n->AddComponent<engine::Image>();
  button->button = n->AddComponent<engine::Button>();
  button->RectangleIcon = true;
  n->SetActive(true);
  EXPECT_EQ(testing_support::AnalyticsLines("custom").size(), 1u) << "Native_Promo when shown";
  // A draw puts a picture back on the image: clearing it times the next draw.
  auto secondsToNextDraw = [&] {
    button->myIconImage->sprite = nullptr;
    const double from = host().clock().time;
    RunUntil([&] { return button->myIconImage->sprite != nullptr; }, 10);
    return host().clock().time - from;
  };
  Frames(1);
  // One draw could avoid the narrow game by luck. Over twenty draws from three games, a missing
  // filter would almost surely let it through.
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(secondsToNextDraw(), PromoButton::kRedrawSeconds, 0.05);
    EXPECT_NE(button->bundleID, "com.example.narrow");
    EXPECT_EQ(button->myIconImage->spriteName(), "Wide_" + button->bundleID);
  }

  // Puts the click in the middle of a wait. With the last draw at 0 s and the click at 1 s, the
  // redraw comes at 3 s and the next at 8 s; an old timer still running would have drawn at 5 s.
  Seconds(1);
  Device::Reset();
  // Copied before the click, because a redraw may put another game into bundleID.
  const std::string shown = button->bundleID;
  button->button->onClick.Invoke();
  EXPECT_EQ(Device::OpenedUrls(), (std::vector<std::string>{Page(shown)}));
  EXPECT_NE(testing_support::AnalyticsLines("custom").back().find("Native_Promo_click"), std::string::npos);
  EXPECT_NEAR(secondsToNextDraw(), PromoButton::kClickRedrawSeconds, 0.05) << "2 s after the click";
  EXPECT_NEAR(secondsToNextDraw(), PromoButton::kRedrawSeconds, 0.05) << "and every 5 s from there";

  PromoController::instance->adsList = {Game("com.example.narrow", false)};
  // The new list takes effect at the next draw, so the test waits slightly longer than one
  // interval.
  Seconds(PromoButton::kRedrawSeconds + 0.1);
  EXPECT_FALSE(button->myIconImage->enabled()) << "no wide picture to show";
  Device::Reset();
  // With no game on show, a click has to do nothing rather than open the page of the last one
  // drawn.
  button->OnButtonClick();
  EXPECT_TRUE(Device::OpenedUrls().empty());
}

TEST_F(Promo, ThePanelShowsARandomGameAndItsInstallButtonOpensThatGamesPageAndCloses) {
  MakeRouter(Target::ENGINE);
  MakeGames({Game("com.example.alpha", true), Game("com.example.beta", false)});
  engine::Node* n = Make("CrossPromotion");
  n->SetActive(false);
  auto* panel = n->AddComponent<CrossPromotion>();
  panel->myIconImage = Make("Icon", n)->AddComponent<engine::Image>();
  panel->gameName = Make("Name", n)->AddComponent<engine::Label>();
  n->SetActive(true);
  // The game is drawn at random, so the later checks compare with whichever id came up. It is
  // copied because the panel is destroyed after the click.
  const std::string id = panel->bundleID;
  EXPECT_TRUE(id == "com.example.alpha" || id == "com.example.beta");
  EXPECT_EQ(panel->gameName->text, id);
  EXPECT_EQ(panel->myIconImage->spriteName(), "Icon_" + id);
  Device::Reset();
  engine::Ref<engine::Node> ref(n);
  panel->OnInstallClick();
  // The panel goes away within the following frame, so the Ref is checked only after it.
  Frames(1);
  EXPECT_EQ(Device::OpenedUrls(), (std::vector<std::string>{Page(id)}));
  EXPECT_NE(testing_support::AnalyticsLines("custom").back().find("Cross_Promo_Click"), std::string::npos);
  EXPECT_FALSE(ref) << "the panel closed";
}

TEST_F(Promo, TheMoreGamesPanelHidesTheBannerWhileOpen) {
  auto* ads = MakeAds();
  // A position is chosen on purpose so the end of the test can show that the banner returns to
  // where it was, not merely that it returns.
  ads->bannerPosition = engine::AdPosition::TopCenter;
  ads->RequestBanner();
  engine::Node* n = Make("MoreGames");
  n->SetActive(false);
  auto* more = n->AddComponent<MoreGames>();
  // Opening the panel is what hides the banner, so the banner has to be requested before this.
  // Switching the node off further down brings it back.
  n->SetActive(true);
  EXPECT_FALSE(kit().bannerVisible());
  Device::Reset();
  more->oNMoreGames("com.example.gamma");
  EXPECT_EQ(Device::OpenedUrls(), (std::vector<std::string>{Page("com.example.gamma")}));
  n->SetActive(false);
  EXPECT_TRUE(kit().bannerVisible());
  EXPECT_EQ(kit().bannerPosition(), engine::AdPosition::TopCenter);
}

}  // namespace
