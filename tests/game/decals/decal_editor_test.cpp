// The decal editor's rules: the per-area maximum and its counter, paying on
// OK, unpaid layers that never stay, axis locks, views that clear the
// selection, undo and redo, duplicates and mirrored copies.
#include <gtest/gtest.h>

#include "content/decal_editor_screen.h"
#include "core/save_manager.h"
#include "decals/color_picker.h"
#include "decals/decal_system_ui.h"
#include "game/decals/decals_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace orv::gametest {
namespace {

class DecalEditorTest : public DecalsTest {
 protected:
  void SetUp() override {
    DecalsTest::SetUp();
    GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    Frames(1);
    c = MakeController(true);
    // The catalogue's prices for the test images.
    c->categoryData.categories[0].price = 1500;
    GameObject* canvas = UIFactory::CreateCanvas("Canvas")->gameObject();
    screen = UIFactory::CreateFill(canvas, "DecalCanvas")->gameObject();
    ui = BuildDecalEditorScreen(screen, c, c->decalTouch.get());
    Frames(2);
    ui->OnEditorOpened();
  }
  SaveManager& save() { return *SaveManager::instance.get(); }
  std::string Count() const { return ui->layerCountText->text; }
  // A new layer from the thumbnails, confirmed with enough money.
  void AddPaid(int image = 0) {
    save().SetPlayerMoney(save().PlayerMoney() + 1500);
    ui->AddButtonOnClick();
    ui->OnThumbnailClicked(image);
    ui->OnEditOk();
  }

  DecalsController* c = nullptr;
  DecalSystemUI* ui = nullptr;
  GameObject* screen = nullptr;
};

TEST_F(DecalEditorTest, TenLayersFillAnAreaAndADeleteMakesRoomAgain) {
  EXPECT_EQ(c->areaIndex(c->currentUVArea), 2) << "the editor opens on the right side";
  for (int i = 0; i < 10; ++i) AddPaid();
  EXPECT_EQ(Count(), "10/10");
  EXPECT_FALSE(ui->addLayerButton->interactable);
  ui->OnThumbnailClicked(0);
  EXPECT_EQ(c->GetCurrentAreaLayerCount(), 10) << "no eleventh layer";
  ui->OnLayerButtonClicked(3);
  ui->OnEditDelete();
  EXPECT_EQ(Count(), "9/10");
  EXPECT_TRUE(ui->addLayerButton->interactable);
  EXPECT_EQ(c->totalLayerCount, 9);
  EXPECT_EQ(ui->layersButtons.size(), 9u);
}

TEST_F(DecalEditorTest, OkChargesTheExactPriceOnceAndOnlyForANewLayer) {
  struct Case {
    int money;
    bool charged;
  } cases[] = {{1500, true}, {1499, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.money);
    c->Reset();
    c->totalLayerCount = 0;
    save().SetPlayerMoney(k.money);
    ui->AddButtonOnClick();
    ui->OnThumbnailClicked(1);
    EXPECT_EQ(ui->okPrice->text, "1,500");
    ui->OnEditOk();
    EXPECT_EQ(save().PlayerMoney(), k.charged ? 0 : k.money);
    EXPECT_EQ(c->totalLayerCount, k.charged ? 1 : 0);
    EXPECT_EQ(ui->layerEditUI->activeSelf(), !k.charged) << "short of money the edit panel stays";
    if (!k.charged) ui->OnEditDelete();
  }
  // Editing the paid layer again charges nothing.
  save().SetPlayerMoney(700);
  AddPaid();
  const int money = save().PlayerMoney();
  ui->OnLayerButtonClicked(0);
  EXPECT_EQ(ui->okPrice->text, "OK");
  ui->OnColorChanged({1, 0, 0, 1});
  ui->OnEditOk();
  EXPECT_EQ(save().PlayerMoney(), money);
}

TEST_F(DecalEditorTest, ANewLayerNeverConfirmedDoesNotStayAndIsNeverCounted) {
  save().SetPlayerMoney(0);
  ui->AddButtonOnClick();
  ui->OnThumbnailClicked(0);
  ASSERT_EQ(c->GetCurrentAreaLayerCount(), 1);
  ui->OnEditorClosed();  // leaving the editor
  EXPECT_EQ(c->GetCurrentAreaLayerCount(), 0);
  EXPECT_TRUE(ui->layersButtons.empty());
  EXPECT_EQ(c->totalLayerCount, 0);
  // Deleting an unpaid layer does not lower the count of paid ones.
  AddPaid();
  ui->AddButtonOnClick();
  ui->OnThumbnailClicked(0);
  ui->OnEditDelete();
  EXPECT_EQ(c->totalLayerCount, 1);
  EXPECT_EQ(c->GetCurrentAreaLayerCount(), 1);
  // Choosing another view drops it too and leaves nothing current.
  ui->AddButtonOnClick();
  ui->OnThumbnailClicked(0);
  ui->TopView();
  EXPECT_EQ(c->currentLayer, nullptr);
  EXPECT_EQ(c->uvAreas[2].layers.size(), 1u);
  ui->OnColorChanged({1, 0, 0, 1});  // acts on nothing
  ui->OnFlipHClicked(true);
}

TEST_F(DecalEditorTest, TheAxisLocksAreExclusive) {
  DecalTouch* t = c->decalTouch.get();
  struct Step {
    void (DecalSystemUI::*press)();
    bool x, y;
  } steps[] = {{&DecalSystemUI::OnLockX, true, false},
               {&DecalSystemUI::OnLockY, false, true},
               {&DecalSystemUI::OnLockY, false, false},
               {&DecalSystemUI::OnLockX, true, false},
               {&DecalSystemUI::OnLockX, false, false}};
  for (const Step& s : steps) {
    (ui->*s.press)();
    EXPECT_EQ(ui->isLockedX, s.x);
    EXPECT_EQ(ui->isLockedY, s.y);
    EXPECT_EQ(t->isOnlyX, s.x);
    EXPECT_EQ(t->isOnlyY, s.y);
    EXPECT_EQ(ui->lockXMarker->activeSelf(), s.x);
    EXPECT_EQ(ui->lockYMarker->activeSelf(), s.y);
  }
}

TEST_F(DecalEditorTest, UndoAndRedoBringBackTheExactTransformAndColour) {
  AddPaid();
  auto layer = c->uvAreas[2].layers.front();
  ui->OnLayerButtonClicked(0);
  c->decalTouch->Apply(0, 0, 33, 1.5f, 2);
  c->decalTouch->Apply(12, -7, 0, 1, 1);
  ui->OnColorChanged({0.2f, 0.4f, 0.6f, 1});
  ui->OnEditOk();
  const auto edited = c->Records();
  ui->OnLayerButtonClicked(0);
  ui->OnEditDelete();
  EXPECT_EQ(c->GetCurrentAreaLayerCount(), 0);
  ui->Undo();
  EXPECT_EQ(DecalDescription::Write(c->Records()), DecalDescription::Write(edited));
  EXPECT_EQ(c->totalLayerCount, 1);
  EXPECT_EQ(ui->layersButtons.size(), 1u);
  ui->Undo();  // before the edit: the layer as it was added
  auto before = c->Records()[2].at(0);
  EXPECT_FLOAT_EQ(before.rotation, 0);
  EXPECT_EQ(before.color, Color::white());
  ui->Redo();
  EXPECT_EQ(DecalDescription::Write(c->Records()), DecalDescription::Write(edited));
  ui->Redo();
  EXPECT_EQ(c->GetCurrentAreaLayerCount(), 0);
  EXPECT_FALSE(ui->canRedo());
  // At least 50 steps are kept.
  for (int i = 0; i < 60; ++i) {
    AddPaid();
    ui->OnLayerButtonClicked(0);
    ui->OnEditDelete();
  }
  int undone = 0;
  while (ui->canUndo()) {
    ui->Undo();
    ++undone;
  }
  EXPECT_GE(undone, 50);
}

TEST_F(DecalEditorTest, CopiesAreNewDecalsAndMirrorOntoTheOtherSide) {
  AddPaid();
  auto& right = c->uvAreas[2].layers;
  auto original = right.front();
  original->SetPosition({0.8f, -0.3f, 1});
  original->SetRotation(30);
  ui->OnLayerButtonClicked(0);
  save().SetPlayerMoney(1500);
  ui->Duplicate();
  EXPECT_EQ(right.size(), 2u);
  EXPECT_TRUE(ui->isPriced);
  ui->OnEditOk();
  EXPECT_EQ(save().PlayerMoney(), 0) << "a duplicate is a new decal of its category";
  c->SetCurrentArea(2);
  c->SetCurrentLayer(original->GetIndex());
  save().SetPlayerMoney(1500);
  ui->MirrorCopy();
  ASSERT_EQ(c->uvAreas[0].layers.size(), 1u);
  auto copy = c->uvAreas[0].layers.front();
  EXPECT_NEAR(copy->GetPosition().x, 0.2f, 1e-5f);
  EXPECT_NEAR(copy->GetPosition().y, -0.3f, 1e-5f);
  EXPECT_NEAR(copy->GetRotation(), 330, 1e-3f);
  EXPECT_TRUE(copy->flippedH) << "shapes are mirrored";
  ui->OnEditOk();
  EXPECT_EQ(c->totalLayerCount, 3);
  // Text-like images are turned half round instead, so they read correctly.
  c->categoryData.categories[0].isText = true;
  c->SetCurrentArea(2);
  c->SetCurrentLayer(original->GetIndex());
  save().SetPlayerMoney(1500);
  ui->MirrorCopy();
  auto text = c->currentLayer;
  ASSERT_TRUE(text);
  EXPECT_NEAR(text->GetRotation(), 210, 1e-3f);
  EXPECT_FALSE(text->flippedH);
}

TEST_F(DecalEditorTest, TheNumericPanelPlacesExactlyAndEachEntryCanBeUndone) {
  AddPaid();
  ui->OnLayerButtonClicked(0);
  Frames(1);
  EXPECT_TRUE(ui->numericUI->activeSelf());
  EXPECT_EQ(ui->numX->text(), "0.850");
  struct Case {
    InputField* field;
    const char* typed;
    float want;
    float (*read)(const DecalLayer&);
  } cases[] = {
      {ui->numX.get(), "0,8", 0.8f, [](const DecalLayer& l) { return l.GetPosition().x; }},
      {ui->numY.get(), "-0.25", -0.25f, [](const DecalLayer& l) { return l.GetPosition().y; }},
      {ui->numW.get(), "0.3", 0.3f, [](const DecalLayer& l) { return l.GetWidth(); }},
      {ui->numH.get(), "9", 2.0f, [](const DecalLayer& l) { return l.GetHeight(); }},  // at most 2
      {ui->numR.get(), "-90", 270.0f, [](const DecalLayer& l) { return l.GetRotation(); }},
      {ui->numR.get(), "abc", 270.0f, [](const DecalLayer& l) { return l.GetRotation(); }}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    k.field->Focus();
    k.field->SetText(k.typed);
    k.field->EndEdit();
    EXPECT_NEAR(k.read(*c->currentLayer), k.want, 1e-3f);
  }
  ui->OnEditOk();
  ui->Undo();  // the last number typed
  EXPECT_NEAR(c->Records()[2].at(0).rotation, 0, 1e-3f);
  EXPECT_NEAR(c->Records()[2].at(0).height, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace orv::gametest
