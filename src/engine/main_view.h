// The controls of the main window that the logic reads and writes, as ports.
// The Win32 window, the console front-end and the test fakes each fill it.
// Controls are named by their role; the form designer's name follows in the
// comment, as the page descriptions use it.
#pragma once

#include "platform/ui.h"

namespace veltrane {

struct MainView {
  // Scan page
  ListViewPort& foundList;         // List1: found objects, "Object(s)", "Location"; check boxes
  LabelPort& checkedCountLabel;    // Label2: "Checked Object(s):" count
  LabelPort& foundCountLabel;      // Label6: "Object(s) Found:" count
  LabelPort& scanStateLabel;       // Label7: scan state text ("Done", "Cleaning...")
  LabelPort& latestScanLabel;      // Label17: "Latest Scan:" stamp
  ButtonPort& scanButton;          // Button1: Scan / Abort
  ButtonPort& uninstallButton;     // button2: Uninstall
  LabelPort& statusBar;            // sb1: the status line at the window's foot

  // Uninstaller page
  ListViewPort& programsList;      // programsLV: "Objects", "Publisher", "Version", "Status"
  LabelPort& programsTitleLabel;   // Label84: "Programs And Features (n)"

  // Add-ons page
  ListViewPort& addonsList;        // badoList: "Objects", "Host", "Date", "Status"; check boxes
  LabelPort& addonsTitleLabel;     // Label70: "Browser Add-ons (n)"

  MessageBoxPort& messageBox;
  MessagePump& pump;

  // Task manager page
  ListViewPort& taskList;     // procListV: "Tasks", "First startup"; check boxes
  LabelPort& taskCountLabel;  // Label3: "Active tasks (n)"

  // Startup page
  ListViewPort& startupList;     // ListView3: "Objects", "Creation date"; check boxes
  LabelPort& startupCountLabel;  // Label59: "Startup Files (n)"
};

}  // namespace veltrane
