#pragma once
// The online-services scripts, registered under their scene names.
namespace rb {

class TypeRegistry;
void RegisterServicesTypes(TypeRegistry& registry);

} // namespace rb
