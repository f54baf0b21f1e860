#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/weapons/DamageTable.h"

namespace game {

// One gun the player fires: trigger, magazine, the shot ray and what it strikes, and the aim
// ray that marks the crosshair every frame.
class WeaponManger : public eng::Component {
public:
    static inline eng::Registered<WeaponManger> myScript;

    bool Is_ReadyToFire = true;
    int MagazineSize = 30;
    float BulletDelay = 0.12f;
    float WeaponType = 0;
    eng::Prefab MuzzleSplash;
    eng::Ref<eng::GameObject> MuzzleSplashPos;
    eng::Ref<eng::GameObject> MuzzleSplashClone;
    eng::Ref<eng::GameObject> ImpactClone;
    eng::Ref<eng::GameObject> BulletLineClone;
    eng::Prefab Imapact_SoftBody;
    eng::Prefab Imapact_Iron;
    eng::Prefab Imapact_Wood;
    eng::Prefab Imapact_Concrete;
    std::vector<eng::Prefab> Impacts_Blood;
    eng::Prefab BulletLine;
    int FiredBullets = 0;
    bool Is_Sniper = false;
    // A squad soldier's body damage.
    float _fDamageval =
        DamageFor(TargetKind::SquadSoldier, HitPart::Torso, WeaponKind::Rifle).pair.first;
    eng::Ref<eng::GameObject> TempObj;

    void awake() override;
    void start() override;
    void update() override;

    void Firing();
    void Call_Fire();
    void FiringTrue();
    void MagazineFill();

    // Applies a shot that struck `struck` at `point` with surface normal `normal`.
    void ResolveHit(eng::GameObject& struck, const eng::Vec3& point, const eng::Vec3& normal);
    // The aim ray's verdict for an object under the crosshair (null: nothing struck).
    void TrackAim(eng::GameObject* struck);

private:
    // One hit's damage on `part` of a `kind` of target, by this gun's bullet.
    float Amount(TargetKind kind, HitPart part) const;
    void RequestReloadAfterShot();
    void SpawnImpact(const eng::Prefab& prefab, eng::GameObject& struck, const eng::Vec3& point,
                     const eng::Vec3& normal);
    void SpawnBloodOriented(int element, const eng::Vec3& point, const eng::Vec3& normal);
    void SpawnBloodUpright(int element, const eng::Vec3& point, float roll);
    void SpawnEffect(int effect, eng::GameObject& struck, const eng::Vec3& point,
                     const eng::Vec3& normal);
};

}  // namespace game
