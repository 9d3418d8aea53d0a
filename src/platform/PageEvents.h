// A page is shown or hidden by the main window's navigation. The show and hide events Qt also sends
// when the whole window is minimised, restored or closed are not page changes: they run no refresh and
// no hand-over.
#pragma once

#include <QHideEvent>
#include <QShowEvent>
#include <QWidget>

namespace platform {

inline bool IsNavigationShow(const QShowEvent* event) { return !event->spontaneous(); }

inline bool IsNavigationHide(const QHideEvent* event, const QWidget* page) {
    return !event->spontaneous() && page->isHidden();
}

} // namespace platform
