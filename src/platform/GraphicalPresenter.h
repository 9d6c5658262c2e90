#pragma once

// Puts the graphical message box into its slot when the program is built
// with one; otherwise the prompts stay on the terminal or the standard
// streams. Called once at start.
void RegisterGraphicalPresenter();
