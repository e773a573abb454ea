#include "platform/render/RenderTypes.h"

#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace rb {

void RegisterRenderTypes(TypeRegistry& r) {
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
    reflect::Component<Camera>(r, "Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor);
    reflect::Enum<LightType>(r, "LightType",
                             {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
    reflect::Component<Light>(r, "Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
}

} // namespace rb
