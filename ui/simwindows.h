#pragma once
// Showing the statistics window for a run and the index window for an index-generator run, and
// centring a window on its screen.
class QWidget;

namespace kel {

// Hides the start window and shows the statistics window: modally during an index-generator run
// or the simulation that follows it (the start window is shown again when it closes), else
// modeless.
void ShowSimWindow(QWidget* startWindow);

// Shows the index window modally; the start window's activation stays idle meanwhile.
void ShowIndexWindow();

// Centres a window on its screen; a maximised window stays as it is.
void CenterForm(QWidget* form);

// Centres a window over the window of `owner` (its frame, title bar included); without a shown
// owner, on the screen as CenterForm does.
void CenterOnOwner(QWidget* form, const QWidget* owner);

} // namespace kel
