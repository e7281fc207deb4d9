/*
 * Provides the one shared course that stands for "none": its operations succeed without effect,
 * and isNull() tells it from a real one.
 */
#include "UI/GUISystem/gui_NullViewCourse.h"

#include "UI/GUISystem/gui_Result.h"

namespace UIWidgets {

NullViewCourse& NullViewCourse::instance()
{
    static NullViewCourse course;
    return course;
}

int32_t NullViewCourse::initialise(const QString&, QWidget*)
{
    return kResultOk;
}

int32_t NullViewCourse::addLayer(ViewLayer*)
{
    return kResultOk;
}

bool NullViewCourse::isNull() const
{
    return true;
}

} // namespace UIWidgets
