// Tabbed windows that a screen reader can follow to their end. When a page
// leaves a GTK notebook (as every page does when its window closes), GTK's
// accessibility bridge tells the screen reader that the page is gone and asks
// the page for its state; the page then asks the notebook for its tab, which
// the notebook no longer holds, and GTK writes a Gtk-CRITICAL to the error
// output, one for each page of each tabbed window closed while a screen
// reader (or any accessibility client) listens.
#pragma once

// Installs, once for the program, a filter that hides the tabs of every
// notebook about to be destroyed: a page of a notebook without tabs has no
// tab to ask for. Nothing changes on the screen, as the window closes.
void KeepClosingTabsQuiet();
