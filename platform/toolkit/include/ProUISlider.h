/* Integer sliders of host dialogs. Values are clamped to the slider's range. The host moves the
 * slider before it calls the update action. */
#pragma once

#include "ProUI.h"

PRO_BEGIN_C_DECLS

ProError ProUISliderUpdateActionSet(const char* dialog, const char* component,
                                    ProUIAction action, ProAppData appdata);
ProError ProUISliderIntegerGet(const char* dialog, const char* component, int* value);
ProError ProUISliderIntegerSet(const char* dialog, const char* component, int value);
ProError ProUISliderMinintegerSet(const char* dialog, const char* component, int value);
ProError ProUISliderMaxintegerSet(const char* dialog, const char* component, int value);
ProError ProUISliderEnable(const char* dialog, const char* component);
ProError ProUISliderDisable(const char* dialog, const char* component);

PRO_END_C_DECLS
