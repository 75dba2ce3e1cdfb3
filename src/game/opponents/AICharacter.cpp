/*
 * Drives an opponent as a state machine: each physics step runs the work of the current state,
 * which pushes the body towards a point and may change the state. Changes go through EnterState,
 * which first drops the chased food and its subscription, so one food at most is listened to at a
 * time. StartAI and TryStartFakeAI set the machine going, and both can lead to food hunting.
 * Beside it, each frame checks the start key and runs a timer that gives fat to an opponent out of
 * sight.
 */
#include "game/opponents/AICharacter.h"

#include <algorithm>

#include "game/camera/GameCamera.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/food/Food.h"
#include "game/food/LevelFoodManager.h"
#include "game/opponents/WayPoint.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/Transform.h"

REGISTER_COMPONENT(AICharacter);

void AICharacter::Describe(TypeBuilder<AICharacter>& type) {
    type.Base<Character>()
        .Field("_aiType", &AICharacter::_aiType)
        .Field("_fakeAIWayPoints", &AICharacter::_fakeAIWayPoints)
        .Field("_fakeAIStartKeyCode", &AICharacter::_fakeAIStartKeyCode)
        .Field("_actionAfterFakeWaypointsMoveFinished", &AICharacter::_actionAfterFakeWaypointsMoveFinished)
        .Field("_outOfSightFatTimeMin", &AICharacter::_outOfSightFatTimeMin)
        .Range(0, 1e6)
        .Field("_outOfSightFatTimeMax", &AICharacter::_outOfSightFatTimeMax)
        .Range(0, 1e6)
        .Field("_outOfSightFatValMin", &AICharacter::_outOfSightFatValMin)
        .Range(0, 1e6)
        .Field("_outOfSightFatValMax", &AICharacter::_outOfSightFatValMax)
        .Range(0, 1e6)
        .Field("_showDownFatCoef", &AICharacter::_showDownFatCoef)
        .Range(0, 1e6)
        // The state below starts from these values; data may set them like any field.
        .Field("_curState", &AICharacter::_curState)
        .Field("_currentFoodThatsChasing", &AICharacter::_currentFoodThatsChasing)
        .Field("_curMovePointIndex", &AICharacter::_curMovePointIndex)
        .Range(0, 1e6)
        .Field("_isEverFakeAIStarted", &AICharacter::_isEverFakeAIStarted)
        .Field("_isAIStarted", &AICharacter::_isAIStarted)
        .Field("_outOfSightFatTimer", &AICharacter::_outOfSightFatTimer);
}

Food* AICharacter::CurrentFood() const {
    return _currentFoodThatsChasing.Get();
}

// ---- steps ----------------------------------------------------------------------------------------

namespace {
// Room for the food of a busy level, made at creation so that choosing a target allocates nothing.
constexpr size_t FoodChoicesRoom = 256;
}  // namespace

void AICharacter::OnCreate() {
    Character::OnCreate();
    _foodChoices.reserve(FoodChoicesRoom);
    if (LevelController* level = LevelController::Instance())
        level->Event_ShowDownStart.Subscribe(this, &AICharacter::OnShowdownStart);
}

void AICharacter::OnFirstFrame() {
    Character::OnFirstFrame();
    // The first wait is drawn here and replaces a timer value that came from data.
    DrawOutOfSightFatTimer();
    Event_OnDie.Subscribe(this, &AICharacter::OnDie);
}

void AICharacter::OnFrame() {
    Character::OnFrame();
    CheckStartKey();
    UpdateOutOfSightFat();
}

void AICharacter::OnPhysicsStep() {
    Character::OnPhysicsStep();
    switch (_curState) {
        case State::SelectFoodToChase:
            TrySelectFoodToChase();
            break;
        case State::ChasingFood:
            ChaseFoodStep();
            break;
        case State::Fake_WayPoints:
            WayPointsStep();
            break;
        case State::Fake_ChasePlayer:
            ChasePlayerStep();
            break;
        // These states do no work per step; they last until a call from outside the step, such as
        // TryStartFakeAI or OnDie, changes them.
        case State::Idle:
        case State::ChasingOtherCharacters:
        case State::Fake_WaitForStart:
        case State::Dead:
            break;
    }
}

void AICharacter::OnDestroy() {
    // The food and the level controller can outlive this opponent, so both subscriptions are
    // dropped before the base class finishes.
    GiveUpTarget();
    LeaveLevelController();
    Character::OnDestroy();
}

void AICharacter::LeaveLevelController() {
    if (LevelController* level = LevelController::Instance())
        level->Event_ShowDownStart.Unsubscribe(this, &AICharacter::OnShowdownStart);
}

// ---- starting -------------------------------------------------------------------------------------

void AICharacter::StartAI() {
    if (IsDead()) return;
    // Set for scripted opponents too: UpdateOutOfSightFat looks at this flag, not at the state.
    _isAIStarted = true;
    if (_aiType == AIType::Normal) {
        EnterState(State::SelectFoodToChase);
        // Choosing at once saves a physics step. If nothing is found the state stays as it is, and
        // OnPhysicsStep tries again.
        TrySelectFoodToChase();
    } else {
        EnterState(State::Fake_WaitForStart);
    }
}

void AICharacter::TryStartFakeAI() {
    // A dead opponent stays dead and still, whatever releases it.
    if (_aiType != AIType::Fake || _isEverFakeAIStarted || IsDead() || _curState == State::Dead) return;
    // From here on the start key and the activator volumes have no effect, so an opponent is
    // released once.
    _isEverFakeAIStarted = true;
    // Without waypoints the walk is skipped, and the action that would follow it starts at once.
    if (!_fakeAIWayPoints.empty()) {
        EnterState(State::Fake_WayPoints);
    } else if (_actionAfterFakeWaypointsMoveFinished == ActionAfterFakeWaypointsMoveFinished::ChasePlayer) {
        EnterState(State::Fake_ChasePlayer);
    } else {
        EnterState(State::SelectFoodToChase);
        TrySelectFoodToChase();
    }
}

void AICharacter::CheckStartKey() {
    if (_aiType != AIType::Fake || _isEverFakeAIStarted) return;
    if (_fakeAIStartKeyCode == Key::Space || _fakeAIStartKeyCode == Key::None) return;
    if (Input::GetKeyDown(_fakeAIStartKeyCode)) TryStartFakeAI();
}

// ---- states and targets ---------------------------------------------------------------------------

// The target goes before the state changes, so a later event of that food finds nothing to do.
void AICharacter::EnterState(State state) {
    GiveUpTarget();
    _curState = state;
}

void AICharacter::GiveUpTarget() {
    if (Food* food = _currentFoodThatsChasing.Get())
        food->Event_FoodCollect.Unsubscribe(this, &AICharacter::OnCollectChasingFood);
    _currentFoodThatsChasing = nullptr;
    _hasMovePath = false;
}

// Callers are already in SelectFoodToChase, so leaving early for want of a food or a path just
// means another try at the next physics step.
void AICharacter::TrySelectFoodToChase() {
    // Food paths and waypoint walks share this index, so a value left by either must not carry
    // over into a new path.
    _curMovePointIndex = 0;
    Food* target = FindBestFood();
    if (!target) return;
    if (!NavMesh::CalculatePath(GetTransform().Position(), target->GetTransform().Position(),
                                _currentMovePath))
        return;
    // EnterState clears the target and the path flag, so both are set after it.
    EnterState(State::ChasingFood);
    _hasMovePath = true;
    _currentFoodThatsChasing = target;
    target->Event_FoodCollect.Subscribe(this, &AICharacter::OnCollectChasingFood);
}

void AICharacter::Reselect() {
    EnterState(State::SelectFoodToChase);
    TrySelectFoodToChase();
}

// Ranks the foods by squared distance, which gives the same order as the distance without a root,
// and draws one of the nearest. With 8 foods, count is 5 and just the first 5 places are sorted;
// with 3 foods the draw is among those 3. The result is null when there is no manager or no food
// left.
Food* AICharacter::FindBestFood() {
    const LevelFoodManager* foods = LevelFoodManager::Instance();
    if (!foods) return nullptr;
    const Vec3 here = GetTransform().Position();
    _foodChoices.clear();
    for (const Ref<Food>& listed : foods->CurrentFoods())
        if (Food* food = listed.Get())
            _foodChoices.emplace_back((food->GetTransform().Position() - here).SqrLength(), food);
    if (_foodChoices.empty()) return nullptr;
    const int count = std::min(static_cast<int>(_foodChoices.size()), FoodChoiceCount);
    std::partial_sort(_foodChoices.begin(), _foodChoices.begin() + count, _foodChoices.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    return _foodChoices[static_cast<size_t>(Random::Range(0, count))].second;
}

// Runs inside the food's own event and unsubscribes from it by way of Reselect, so the event has
// to allow leaving during a raise. OnDie relies on the same.
void AICharacter::OnCollectChasingFood(Food* food) {
    if (food != _currentFoodThatsChasing.Get()) return;
    Reselect();
}

// ---- moving ---------------------------------------------------------------------------------------

bool AICharacter::MoveToPoint(Vec3 pointPos) {
    const Transform& t = GetTransform();
    const Vec3 d = pointPos - t.Position();
    // Height takes its share of the unit length: for a point 3 across and 4 up, n is (0.6, 0.8,
    // 0), so h has length 0.6 and the force is 60% of the move speed.
    const Vec3 n = d.Normalized();
    Vec3 h{n.x, 0.0f, n.z};
    // A point straight above or below gives no flat direction, so the opponent keeps going the way
    // it faces.
    if (h == Vec3::Zero()) {
        const Vec3 forward = t.Forward();
        h = {forward.x, 0.0f, forward.z};
    }
    // An ordinary force over one step; not normalised again, so a point above or below pulls less.
    if (Rigidbody* body = _rigid.Get()) body->AddForce(h * GetCurrentMoveSpeed(), ForceMode::Force);
    SetTargetLookRotation(h);
    // Measured with height included, from the position before this step's force has moved the
    // body.
    return d.Length() < PointReachDistance;
}

void AICharacter::ChaseFoodStep() {
    // A pushed opponent adds no force of its own; its target and path are kept for later.
    if (isPushed) return;
    const Food* food = _currentFoodThatsChasing.Get();
    // Covers a food that went away without its collect event.
    if (!food) {
        Reselect();
        return;
    }
    // No path counts as zero corners, which leads straight to Reselect.
    const int corners = _hasMovePath ? _currentMovePath.CornerCount() : 0;
    if (_curMovePointIndex < corners) {
        // The final leg follows the food itself, which may wander.
        const bool last = _curMovePointIndex == corners - 1;
        const Vec3 point =
            last ? food->GetTransform().Position() : _currentMovePath.Corner(_curMovePointIndex);
        if (MoveToPoint(point)) ++_curMovePointIndex;
        // With 4 corners, indexes 0 to 2 head for fixed corners and 3 for the food; reaching it
        // makes the index 4, and a new target is chosen in the same step.
        if (_curMovePointIndex < corners) return;
    }
    Reselect();
}

void AICharacter::WayPointsStep() {
    if (isPushed) return;
    const int count = static_cast<int>(_fakeAIWayPoints.size());
    if (_curMovePointIndex < count) {
        const WayPoint* point = _fakeAIWayPoints[static_cast<size_t>(_curMovePointIndex)].Get();
        if (!point || MoveToPoint(point->GetTransform().Position()))
            ++_curMovePointIndex;  // a gone one is skipped
    }
    // One waypoint at most is passed per step. Passing the last one ends the walk in that same
    // step.
    if (_curMovePointIndex < count) return;
    if (_actionAfterFakeWaypointsMoveFinished == ActionAfterFakeWaypointsMoveFinished::ChasePlayer) {
        EnterState(State::Fake_ChasePlayer);
    } else {
        EnterState(State::SelectFoodToChase);
        TrySelectFoodToChase();
    }
}

// Has no end of its own: reaching the player changes nothing, so the result of MoveToPoint is not
// used.
void AICharacter::ChasePlayerStep() {
    if (isPushed) return;
    if (const PlayerCharacter* player = PlayerCharacter::Instance())
        MoveToPoint(player->GetTransform().Position());
}

// ---- the off-screen gift, the showdown and death ---------------------------------------------------

bool AICharacter::IsInSight() const {
    // The view spans 0 to 1 on both axes, so with the margin an x of 1.05 is still in sight and
    // 1.2 is not. The test of z is needed because a point behind the camera can also project into
    // that range.
    const Vec3 v = GameCamera::ViewportPointOf(GetTransform().Position());
    const float lo = -InSightMargin, hi = 1.0f + InSightMargin;
    return v.z > 0.0f && lo < v.x && v.x < hi && lo < v.y && v.y < hi;
}

void AICharacter::DrawOutOfSightFatTimer() {
    _outOfSightFatTimer = Random::Range(_outOfSightFatTimeMin, _outOfSightFatTimeMax);
}

void AICharacter::UpdateOutOfSightFat() {
    // Being seen or pushed pauses the timer without resetting it, so separate spells out of sight
    // add up.
    if (!_isAIStarted || IsDead() || isPushed || IsInSight()) return;
    _outOfSightFatTimer -= Time::DeltaTime();
    if (_outOfSightFatTimer > 0.0f) return;
    DrawOutOfSightFatTimer();
    const float amount = Random::Range(_outOfSightFatValMin, _outOfSightFatValMax);
    const LevelController* level = LevelController::Instance();
    AddFat(amount * (level ? level->AIOutOfSightFatCoef() : 1.0f));
}

void AICharacter::OnShowdownStart() {
    SetFatAddCoef(_showDownFatCoef);
}

// Leaving both events and dropping the target keeps a dead opponent from reacting to the showdown
// or to a collected food.
void AICharacter::OnDie(Character*) {
    Event_OnDie.Unsubscribe(this, &AICharacter::OnDie);
    LeaveLevelController();
    EnterState(State::Dead);
}
