#pragma once
// The controls' notification events: a method of an object, given the
// object that fires it (the control, usually). An empty event is not called.

#include "core/base/PointeurMethode.h"

class QObject;

namespace kc::ui {

using TNotifyEvent = TPointeurMethode<void(QObject* Sender)>;

}  // namespace kc::ui
