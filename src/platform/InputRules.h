// How the program's controls take input from the mouse wheel and from a key held down.
//
// The wheel acts only on the control that has the keyboard focus. A list, spin box, slider or tab bar
// without the focus neither takes the wheel nor is given the focus by it: the wheel goes on to what lies
// beneath (a page that scrolls, a scroll area), as if the control were not there. Scroll bars and scroll
// areas scroll under the pointer as usual.
//
// A key held down acts only in the window that took its press. Where the press opened another window (a
// count dialog, a message box, a list's drop-down), the key's repeats are not delivered there: they can
// neither answer nor change what the user has not seen yet. A new press there acts as usual.
#pragma once

class QObject;

namespace platform {

// Puts the wheel rule in force in the whole application for as long as `owner` lives. Controls that
// exist already and every control made later are covered.
void InstallWheelFocusRule(QObject* owner);

// Puts the held-key rule in force in the whole application for as long as `owner` lives.
void InstallHeldKeyRule(QObject* owner);

} // namespace platform
