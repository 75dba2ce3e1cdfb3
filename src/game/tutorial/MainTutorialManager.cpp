/*
 * Runs the tutorial as a state machine, then hands over to the real level. ActivateIt subscribes
 * the handlers and enters the first state. StartState does a state's entry work,
 * UpdateCurrentState sinks walls frame by frame in the states that open a way, and events such as
 * eaten food, kills, zone entries and the START click move the other states on. Entry steps and
 * handlers share the lists of food and opponents, prune them and advance once they are empty.
 * OnBtnStartClick closes the chain through StartMainLevel, which leaves the state alone and so
 * also works without any lesson having run.
 */
#include "game/tutorial/MainTutorialManager.h"

#include <algorithm>

#include "game/analytics/VelmoraAnalytics.h"
#include "game/camera/CameraFollow.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/food/FightArea.h"
#include "game/food/Food.h"
#include "game/foundation/ObjectTrigger.h"
#include "game/hud/CharacterUI.h"
#include "game/hud/RankingView.h"
#include "game/hud/TimerView.h"
#include "game/hud/UIManager.h"
#include "game/hud/View.h"
#include "game/opponents/AICharacter.h"
#include "game/tutorial/TutorialView.h"
#include "platform/Button.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/Transform.h"

REGISTER_COMPONENT(MainTutorialManager);

namespace {
// The start event goes out when the first lesson opens and the finish event when START is handled,
// so calling StartMainLevel directly sends neither.
constexpr const char* TutorialStartEvent = "TutorialStart";
constexpr const char* TutorialFinishEvent = "TutorialFinish";

// The player's label, made first if the hand-over runs before the player's own set-up made it.
CharacterUI* PlayerLabel(PlayerCharacter* player) {
    if (!player) return nullptr;
    player->TryInstantiateCharUI();
    return player->CharUI();
}

// Drops the entries that read as none or whose character has died; answers whether any remain.
bool KeepLiving(std::vector<Ref<AICharacter>>& list) {
    // The empty test has to come first, because IsDead is called through the reference.
    std::erase_if(list, [](const Ref<AICharacter>& c) { return !c || c->IsDead(); });
    return !list.empty();
}

// Takes out the first entry that refers to the item and leaves the list alone when there is none.
// The handlers call it for the object that raised the event, so their count does not depend on
// whether that object already reports itself collected or dead.
template <class T>
void RemoveOne(std::vector<Ref<T>>& list, const T* item) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Get() == item; });
    if (it != list.end()) list.erase(it);
}
}  // namespace

// The strings are the names under which data supplies these members, so renaming one here means
// renaming it in the data too. The range on the wall speed keeps out negative values, with which
// MoveWallDown would raise a wall and never bring it to its end height.
void MainTutorialManager::Describe(TypeBuilder<MainTutorialManager>& type) {
    type.Field("_view", &MainTutorialManager::_view)
        .Field("_fightArea", &MainTutorialManager::_fightArea)
        .Field("_wallsMoveSpeed", &MainTutorialManager::_wallsMoveSpeed)
        .Range(0, 1e6)
        .Field("_wallMinY", &MainTutorialManager::_wallMinY)
        .Field("_foodsToEat", &MainTutorialManager::_foodsToEat)
        .Field("_secondPartIntroWall", &MainTutorialManager::_secondPartIntroWall)
        .Field("_sugarRushIntroWall", &MainTutorialManager::_sugarRushIntroWall)
        .Field("_sugarRushWallBeforeEnemy", &MainTutorialManager::_sugarRushWallBeforeEnemy)
        .Field("_mainGameIntroWall", &MainTutorialManager::_mainGameIntroWall)
        .Field("_sugarRushStartTrigger", &MainTutorialManager::_sugarRushStartTrigger)
        .Field("_mainGameStartTrigger", &MainTutorialManager::_mainGameStartTrigger)
        .Field("_thirdPartWalls", &MainTutorialManager::_thirdPartWalls)
        .Field("_charsToKill", &MainTutorialManager::_charsToKill)
        .Field("_charsToKillInSugarRush", &MainTutorialManager::_charsToKillInSugarRush)
        .Field("_groundToDestroyInTheEnd", &MainTutorialManager::_groundToDestroyInTheEnd)
        .Field("_wallToEnableInTheEnd", &MainTutorialManager::_wallToEnableInTheEnd)
        .Field("_tutorialObjectsRoot", &MainTutorialManager::_tutorialObjectsRoot)
        .Field("_playerStartPosTr", &MainTutorialManager::_playerStartPosTr)
        // The state below starts from these values.
        .Field("_state", &MainTutorialManager::_state)
        .Field("_isMovingFingerVisible", &MainTutorialManager::_isMovingFingerVisible)
        .Field("_isActivated", &MainTutorialManager::_isActivated);
}

// ---- the two ways in ------------------------------------------------------------------------------

void MainTutorialManager::ActivateIt() {
    // A second call would subscribe the handlers again and throw the player back to the first
    // lesson.
    if (_isActivated) return;
    _isActivated = true;
    PlayerCharacter* player = PlayerCharacter::Instance();
    // The camera rig is put on the same spot as the player, so it does not begin the lessons
    // somewhere else.
    if (const Transform* start = _playerStartPosTr.Get()) {
        if (CameraFollow* rig = CameraFollow::Instance()) rig->GetTransform().SetPosition(start->Position());
        if (player) player->GetTransform().SetPosition(start->Position());
    }
    if (player) {
        player->SetFat(0.0f);
        // This stays subscribed after the first move: ShowMovingFinger can bring the finger back
        // in a later lesson, and the next move hides it again.
        player->Event_Move.Subscribe(this, &MainTutorialManager::OnPlayerMove);
    }
    if (SceneObject* root = _tutorialObjectsRoot.Get()) root->SetActive(true);
    // The tutorial's ground is present and the closing wall absent during the lessons;
    // OnBtnStartClick reverses both.
    if (SceneObject* ground = _groundToDestroyInTheEnd.Get()) ground->SetActive(true);
    if (SceneObject* wall = _wallToEnableInTheEnd.Get()) wall->SetActive(false);
    for (const Ref<Food>& food : _foodsToEat)
        if (food) food->Event_FoodCollect.Subscribe(this, &MainTutorialManager::OnTutorialFoodCollect);
    // Both zones stay live from now on; the walls keep the player out of a zone until its lesson.
    if (ObjectTrigger* zone = _sugarRushStartTrigger.Get())
        zone->Event_ObjectEnter.Subscribe(this, &MainTutorialManager::OnSugarRushIntroTriggerEnter);
    if (ObjectTrigger* zone = _mainGameStartTrigger.Get())
        zone->Event_ObjectEnter.Subscribe(this, &MainTutorialManager::OnMainGamePlayerEnterTrigger);
    // The panels are cleared here, before the first state is entered, because EnterFirstPart shows
    // its own hint and a later HideAll would take it away.
    if (TutorialView* view = _view.Get()) {
        view->Show();
        view->HideAll();
        if (Button* start = view->BtnStart())
            start->Event_OnClick.Subscribe(this, &MainTutorialManager::OnBtnStartClick);
    }
    // Has to come last: with no food left the first lesson passes within this very call, so all
    // subscriptions must already be in place.
    StartState(TutorialState::FirstPart);
}

// Frees the player and starts the arena and the level. It neither reads nor sets the tutorial
// state, which OnBtnStartClick sets to Finished itself.
void MainTutorialManager::StartMainLevel() {
    ShowMovingFinger();
    PlayerCharacter* player = PlayerCharacter::Instance();
    if (CharacterUI* label = PlayerLabel(player)) label->SetShouldShowSugarRushBar(true);
    // Undoes the stop that EnterLastUI put on the player while START was showing.
    if (player) player->SetCanMove(true);
    HideAllItems();
    if (FightArea* area = _fightArea.Get()) area->ActivateIt();
    LevelController* level = LevelController::Instance();
    // Without a level controller the player can still move and the arena is active, but no level
    // starts.
    if (!level) return;
    // Labels are requested for the living characters before StartIt, so they are not left to be
    // made after the level has begun.
    for (const Ref<Character>& c : level->AliveChars())
        if (c) c->TryInstantiateCharUI();
    level->StartIt();
}

// ---- states ---------------------------------------------------------------------------------------

void MainTutorialManager::StartState(TutorialState state) {
    // The state is stored before the entry step runs, since that step may call StartState again.
    // With no food left, FirstPart is stored, EnterFirstPart moves on to Ram_Intro, and Ram_Intro
    // is what remains on return. Storing it afterwards would put the finished state back.
    _state = state;
    switch (state) {
        case TutorialState::FirstPart:
            EnterFirstPart();
            break;
        case TutorialState::Ram_WaitForKillingOpponent:
            EnterRamLesson();
            break;
        case TutorialState::SugarRush_WaitingForEatingFoods:
            EnterSugarRushEating();
            break;
        case TutorialState::SugarRush_WaitingForKillingEnemy:
            EnterSugarRushKilling();
            break;
        case TutorialState::SugarRush_WaitingForPlayerEnter:
            // A zone that is not there cannot be entered: its lesson passes.
            if (!_sugarRushStartTrigger) StartState(TutorialState::SugarRush_WaitingForEatingFoods);
            break;
        // As with the sugar rush zone, a missing trigger sends the chain straight on, here to the
        // sinking of the last walls.
        case TutorialState::MainGame_WaitForPlayerCommingToTrigger:
            if (!_mainGameStartTrigger) StartState(TutorialState::MainGame_Intro);
            break;
        case TutorialState::MainGame_ShowLastUI:
            EnterLastUI();
            break;
        // States that only sink walls need no entry step; UpdateCurrentState does their work.
        default:
            break;
    }
}

void MainTutorialManager::EnterFirstPart() {
    Velmora::Tracking::VelmoraAnalytics::TrackEvent(TutorialStartEvent, {});
    if (TutorialView* view = _view.Get()) view->ShowItem(FirstPartItem);
    ShowMovingFinger();
    if (CharacterUI* label = PlayerLabel(PlayerCharacter::Instance()))
        label->SetShouldShowSugarRushBar(false);
    // Food already gone cannot be eaten: the lesson passes when none is left.
    std::erase_if(_foodsToEat, [](const Ref<Food>& f) { return !f || f->IsCollected(); });
    if (_foodsToEat.empty()) StartState(TutorialState::Ram_Intro);
}

void MainTutorialManager::EnterRamLesson() {
    if (TutorialView* view = _view.Get()) view->ShowItem(RamItem);
    ShowMovingFinger();
    // Opponents killed before this lesson raised no event here, because OnAICharKill is subscribed
    // only below. Pruning accounts for them, and it also lets the loop use each entry without a
    // null test.
    if (!KeepLiving(_charsToKill)) {
        StartState(TutorialState::Ram_ExitWallDown);
        return;
    }
    for (const Ref<AICharacter>& c : _charsToKill) {
        c->Event_OnDie.Subscribe(this, &MainTutorialManager::OnAICharKill);
        c->TryInstantiateCharUI();
        if (CharacterUI* label = c->CharUI()) label->SetIsRamTutorialVisible(true);
    }
}

void MainTutorialManager::EnterSugarRushEating() {
    PlayerCharacter* player = PlayerCharacter::Instance();
    CharacterUI* label = PlayerLabel(player);
    if (label) label->SetShouldShowSugarRushBar(true);
    if (player) {
        player->SetIsSugarRushConstant(true);
        player->SetSugarRushFat(0.0f);
    }
    if (label) label->SetIsSugarRushTutorialVisible(true);
    // The answer is ignored on purpose: the player still has to eat up to a sugar rush, and
    // EnterSugarRushKilling deals with an empty list. The call is needed so that the loop meets
    // only living characters.
    KeepLiving(_charsToKillInSugarRush);
    for (const Ref<AICharacter>& c : _charsToKillInSugarRush) {
        c->Event_OnDie.Subscribe(this, &MainTutorialManager::OnSugarRushCharKill);
        c->TryInstantiateCharUI();
        c->GetTransform().SetLocalScale({GiantScale, GiantScale, GiantScale});
    }
    if (player) player->Event_SugarRushStart.Subscribe(this, &MainTutorialManager::OnPlayerSugarRushStart);
}

void MainTutorialManager::EnterSugarRushKilling() {
    // This wall goes at once instead of sinking, and before the check below, so the way is open
    // whether or not a giant is left.
    if (SceneObject* wall = _sugarRushWallBeforeEnemy.Get()) Destroy(wall);
    if (KeepLiving(_charsToKillInSugarRush)) return;
    // No giant left to kill: the lesson is over as soon as it begins.
    if (PlayerCharacter* player = PlayerCharacter::Instance()) player->SetIsSugarRushConstant(false);
    StartState(TutorialState::SugarRush_ExitWallDown);
}

void MainTutorialManager::EnterLastUI() {
    // The player is moved while the closing wall is still inactive, and before being stopped.
    BringPlayerInside();
    TutorialView* view = _view.Get();
    if (!view || !view->BtnStart()) {
        // No button to press: the level starts at once rather than leaving the player stopped.
        OnBtnStartClick();
        return;
    }
    view->ShowItem(LastUIItem);
    // Only StartMainLevel lets the player move again, which is why the branch above must not stop
    // the player when there is no button to press.
    if (PlayerCharacter* player = PlayerCharacter::Instance()) player->SetCanMove(false);
    if (UIManager* ui = UIManager::Instance()) {
        if (RankingView* ranking = ui->RankingView.Get()) ranking->Show();
        if (TimerView* timer = ui->TimerView.Get()) timer->Show();
    }
}

// The closing wall rises behind the player when START is pressed. A player who ran back towards
// the lessons while the gate sank, or who stands across the wall's line, would be shut out or
// have the wall rise inside it: it is brought just inside, clear of the wall on the arena's side,
// before START shows and again when it is pressed.
void MainTutorialManager::BringPlayerInside() const {
    PlayerCharacter* player = PlayerCharacter::Instance();
    const SceneObject* wallObj = _wallToEnableInTheEnd.Get();
    const FightArea* area = _fightArea.Get();
    // With the player, the wall, the arena or either collider missing there is nothing to measure
    // against, and the player stays put.
    if (!player || !wallObj || !area) return;
    const Collider* wall = wallObj->GetComponent<Collider>();
    const Collider* body = player->GetComponent<CapsuleCollider>();
    if (!wall || !body) return;
    const Bounds w = wall->WorldBounds(), b = body->WorldBounds();
    // Across the wall is its thinner side on the ground, pointing to the arena.
    const Vec3 axis = w.extents.x < w.extents.z ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    // Worked example: wall extents (5, 2, 0.5) and body extents (0.5, 1, 0.5) make z the axis, and
    // clear is 0.5 + 0.5 + 0.5 = 1.5. With the wall's centre at z 10 and the arena's at z 30,
    // across points to +z. A player at z 9 has beyond = -1 and is moved by 2.5 to z 11.5.
    const float clear = Vec3::Dot(w.extents + b.extents, axis) + InsideClearance;
    const Vec3 across =
        Vec3::Dot(area->GetGroundBounds().center - w.center, axis) < 0.0f ? axis * -1.0f : axis;
    // Signed distance from the wall's middle: negative on the lessons' side, positive on the
    // arena's. Only the part along this axis is corrected, so the player keeps the position along
    // the wall and the height.
    const float beyond = Vec3::Dot(b.center - w.center, across);
    if (beyond >= clear) return;
    Transform& t = player->GetTransform();
    t.SetPosition(t.Position() + across * (clear - beyond));
    // Speed left over from running back could otherwise carry the body towards the wall again.
    if (Rigidbody* rigid = player->GetComponent<Rigidbody>()) rigid->SetVelocity(Vec3::Zero());
}

void MainTutorialManager::OnFrame() {
    if (_isActivated) UpdateCurrentState();
}

// Each case leaves its state only once its wall is down. A missing wall counts as down, so a
// section without one opens on the next frame.
void MainTutorialManager::UpdateCurrentState() {
    switch (_state) {
        case TutorialState::Ram_Intro:
            if (MoveWallDown(_secondPartIntroWall.Get(), _wallMinY, 1.0f))
                StartState(TutorialState::Ram_WaitForKillingOpponent);
            break;
        case TutorialState::Ram_ExitWallDown:
            if (MoveWallDown(_sugarRushIntroWall.Get(), _wallMinY, 1.0f))
                StartState(TutorialState::SugarRush_WaitingForPlayerEnter);
            break;
        case TutorialState::SugarRush_ExitWallDown:
            if (MoveWallDown(_mainGameIntroWall.Get(), _wallMinY, 1.0f))
                StartState(TutorialState::MainGame_WaitForPlayerCommingToTrigger);
            break;
        case TutorialState::MainGame_Intro: {
            bool allDown = true;  // every wall moves every frame, none waits for another
            // The call stands to the left of && so that it runs even after another wall has
            // answered false. Walls that finished earlier keep answering true, and an empty list
            // passes at once.
            for (const Ref<SceneObject>& wall : _thirdPartWalls)
                allDown = MoveWallDown(wall.Get(), _wallMinY, 1.0f) && allDown;
            if (allDown) StartState(TutorialState::MainGame_ShowLastUI);
            break;
        }
        default:
            break;
    }
}

// Lowers the wall by one frame's share and answers whether it is gone. With a speed of 3, an end
// height of -6 and a start at y 0, steps of 0.5 s give -1.5, -3, -4.5 and -6; reaching -6 exactly
// already counts, so the wall is destroyed after 2 s. speedCoef multiplies the speed.
bool MainTutorialManager::MoveWallDown(SceneObject* wallObj, float yToDestroy, float speedCoef) const {
    if (!wallObj || wallObj->IsDestroyed()) return true;
    Transform& t = wallObj->GetTransform();
    Vec3 p = t.Position();
    p.y -= _wallsMoveSpeed * speedCoef * Time::DeltaTime();
    t.SetPosition(p);
    if (p.y > yToDestroy) return false;
    Destroy(wallObj);
    return true;
}

// ---- hints ----------------------------------------------------------------------------------------

void MainTutorialManager::ShowMovingFinger() {
    _isMovingFingerVisible = true;
    if (UIManager* ui = UIManager::Instance())
        if (View* finger = ui->FingerMoveView.Get()) finger->Show();
}

void MainTutorialManager::HideMovingFinger() {
    _isMovingFingerVisible = false;
    if (UIManager* ui = UIManager::Instance())
        if (View* finger = ui->FingerMoveView.Get()) finger->Hide();
}

void MainTutorialManager::HideAllItems() {
    if (TutorialView* view = _view.Get()) view->HideAll();
}

// ---- handlers -------------------------------------------------------------------------------------

void MainTutorialManager::OnPlayerMove() {
    // Moves arrive throughout play, and the flag limits the hiding to the first one after the
    // finger was shown.
    if (_isMovingFingerVisible) HideMovingFinger();
}

void MainTutorialManager::OnTutorialFoodCollect(Food* food) {
    if (food) food->Event_FoodCollect.Unsubscribe(this, &MainTutorialManager::OnTutorialFoodCollect);
    RemoveOne(_foodsToEat, food);
    HideAllItems();
    std::erase_if(_foodsToEat, [](const Ref<Food>& f) { return !f || f->IsCollected(); });
    // The state test keeps food collected outside the first lesson from sending the tutorial back
    // to the ram intro.
    if (_foodsToEat.empty() && _state == TutorialState::FirstPart) StartState(TutorialState::Ram_Intro);
}

// Each victim is unsubscribed and taken off the list. The hint goes with the first kill, but the
// wall starts to sink only when nobody on the list is left alive.
void MainTutorialManager::OnAICharKill(Character* character) {
    if (character) character->Event_OnDie.Unsubscribe(this, &MainTutorialManager::OnAICharKill);
    RemoveOne(_charsToKill, static_cast<const AICharacter*>(dynamic_cast<AICharacter*>(character)));
    HideAllItems();
    if (!KeepLiving(_charsToKill)) StartState(TutorialState::Ram_ExitWallDown);
}

// Unsubscribes first, so a later sugar rush cannot send the tutorial back to the killing state.
void MainTutorialManager::OnPlayerSugarRushStart(Character* character) {
    if (character)
        character->Event_SugarRushStart.Unsubscribe(this, &MainTutorialManager::OnPlayerSugarRushStart);
    if (CharacterUI* label = PlayerLabel(PlayerCharacter::Instance()))
        label->SetIsSugarRushTutorialVisible(false);
    StartState(TutorialState::SugarRush_WaitingForKillingEnemy);
}

void MainTutorialManager::OnSugarRushCharKill(Character* character) {
    if (character) character->Event_OnDie.Unsubscribe(this, &MainTutorialManager::OnSugarRushCharKill);
    RemoveOne(_charsToKillInSugarRush,
              static_cast<const AICharacter*>(dynamic_cast<AICharacter*>(character)));
    HideAllItems();
    if (KeepLiving(_charsToKillInSugarRush)) return;
    // The constant sugar rush switched on in EnterSugarRushEating lasts until the last giant is
    // dead and ends before the next wall sinks.
    if (PlayerCharacter* player = PlayerCharacter::Instance()) player->SetIsSugarRushConstant(false);
    StartState(TutorialState::SugarRush_ExitWallDown);
}

void MainTutorialManager::OnSugarRushIntroTriggerEnter(SceneObject&) {
    ObjectTrigger* zone = _sugarRushStartTrigger.Get();
    if (!zone) return;
    // Unsubscribed before the state changes, so another object entering cannot start the lesson
    // twice. The zone is destroyed last because it is still used up to that point.
    zone->Event_ObjectEnter.Unsubscribe(this, &MainTutorialManager::OnSugarRushIntroTriggerEnter);
    StartState(TutorialState::SugarRush_WaitingForEatingFoods);
    Destroy(&zone->GetSceneObject());
}

void MainTutorialManager::OnMainGamePlayerEnterTrigger(SceneObject&) {
    ObjectTrigger* zone = _mainGameStartTrigger.Get();
    if (!zone) return;
    zone->Event_ObjectEnter.Unsubscribe(this, &MainTutorialManager::OnMainGamePlayerEnterTrigger);
    StartState(TutorialState::MainGame_Intro);
    Destroy(&zone->GetSceneObject());
}

// Reached from the button or directly from EnterLastUI when there is none. Dropping the
// subscription first makes a second click do nothing.
void MainTutorialManager::OnBtnStartClick() {
    if (TutorialView* view = _view.Get())
        if (Button* start = view->BtnStart())
            start->Event_OnClick.Unsubscribe(this, &MainTutorialManager::OnBtnStartClick);
    if (GameManager* game = GameManager::Instance()) game->SetTutorialIsDone();
    BringPlayerInside();
    // Both steps must follow BringPlayerInside: the ground could otherwise vanish under the
    // player, or the wall become active where the body stands.
    if (SceneObject* ground = _groundToDestroyInTheEnd.Get()) Destroy(ground);
    if (SceneObject* wall = _wallToEnableInTheEnd.Get()) wall->SetActive(true);
    Velmora::Tracking::VelmoraAnalytics::TrackEvent(TutorialFinishEvent, {});
    StartMainLevel();
    // Set after StartMainLevel and matched by no case in UpdateCurrentState, so later frames do
    // nothing here. When EnterLastUI made the call, this is also the state that remains.
    StartState(TutorialState::Finished);
}
