#include "course/CourseTypes.h"

namespace rb {
void RegisterCourseTypes(TypeRegistry&) {}
} // namespace rb
