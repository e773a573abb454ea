/*
 * Fills a TypeRegistry with the render components, the enums they use and the Material struct,
 * tying each text name to a C++ member or enumerator. One call registers the whole set, and a
 * lookup at the top makes a later call on the same registry return at once. Material and the enums
 * go in ahead of the components whose fields have those types. Run-time state, such as a particle
 * system's pool or a shake's remaining time, is not registered here.
 */
#include "platform/render/RenderTypes.h"
#include "platform/render/Environment.h"

#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sky.h"

namespace rb {

void RegisterRenderTypes(TypeRegistry& r) {
    // One name stands for the whole set: once it is found nothing below runs, so a registry that
    // got MeshRenderer from elsewhere would lack the rest. The registry itself is asked, not a
    // static flag, so a second registry still gets its full set.
    if (r.Find("MeshRenderer")) return;
    reflect::Struct<Material>(r, "Material")
        .Field("color", &Material::color)
        .Field("mainTexture", &Material::mainTexture)
        .Field("mainTextureOffset", &Material::mainTextureOffset)
        .Field("mainTextureScale", &Material::mainTextureScale);
    reflect::Component<MeshRenderer>(r, "MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows);
    reflect::Component<Environment>(r, "Environment")
        .Field("background", &Environment::background)
        .Field("ambientSky", &Environment::ambientSky)
        .Field("ambientGround", &Environment::ambientGround);
    reflect::Component<Camera>(r, "Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor);
    // Names and values are paired by hand, so a new LightType value has no name here until its
    // pair is added.
    reflect::Enum<LightType>(r, "LightType",
                             {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
    reflect::Component<Light>(r, "Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
    reflect::Component<CameraShake>(r, "CameraShake")
        .Field("duration", &CameraShake::duration)
        .Field("amplitude", &CameraShake::amplitude)
        .Field("frequency", &CameraShake::frequency);
    reflect::Component<Sky>(r, "Sky")
        .Field("zenithColor", &Sky::zenithColor)
        .Field("horizonColor", &Sky::horizonColor)
        .Field("groundColor", &Sky::groundColor)
        .Field("sunColor", &Sky::sunColor)
        .Field("sunSize", &Sky::sunSize)
        .Field("fogStart", &Sky::fogStart)
        .Field("fogEnd", &Sky::fogEnd)
        .Field("cloudTexture", &Sky::cloudTexture)
        .Field("cloudHeight", &Sky::cloudHeight)
        .Field("cloudTile", &Sky::cloudTile);
    // The order of these pairs does not affect which value a name gets, but the enum's own order
    // matters: ApplyPreset takes the value less one as the row of kLooks, so Fire, value 4, reads
    // row 3.
    reflect::Enum<ParticlePreset>(r, "ParticlePreset",
                                  {{"Custom", ParticlePreset::Custom},
                                   {"Explosion", ParticlePreset::Explosion},
                                   {"Splash", ParticlePreset::Splash},
                                   {"Confetti", ParticlePreset::Confetti},
                                   {"Fire", ParticlePreset::Fire},
                                   {"Smoke", ParticlePreset::Smoke}});
    reflect::Enum<ParticleBlend>(r, "ParticleBlend",
                                 {{"Mesh", ParticleBlend::Mesh},
                                  {"Additive", ParticleBlend::Additive},
                                  {"Alpha", ParticleBlend::Alpha}});
    // With a preset other than Custom, Awake overwrites most of these fields; playOnAwake,
    // maxParticles and stretch keep what they were given. maxParticles is read only in Awake, so a
    // later write does not resize the pool. Play restarts the clock and adds a burst to the
    // particles still alive, while Clear drops the particles but leaves a playing system emitting.
    reflect::Component<ParticleSystem>(r, "ParticleSystem")
        .Field("preset", &ParticleSystem::preset)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("midColor", &ParticleSystem::midColor)
        .Field("midTime", &ParticleSystem::midTime)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("radius", &ParticleSystem::radius)
        .Field("randomHue", &ParticleSystem::randomHue)
        .Field("mesh", &ParticleSystem::mesh)
        .Field("blend", &ParticleSystem::blend)
        .Field("noise", &ParticleSystem::noise)
        .Field("stretch", &ParticleSystem::stretch)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Op("Clear", &ParticleSystem::Clear);
}

} // namespace rb
