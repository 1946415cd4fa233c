#pragma once
// The window control a simple message may embed (app/MessagesSimples.h
// declares it without Qt): any widget; the message box borrows it while it
// is shown and gives it back to its parent afterwards.

#include <QWidget>

namespace kc {

class TControleFenetre : public QWidget {
 public:
  using QWidget::QWidget;
};

}  // namespace kc
