#pragma once
// The on-screen driving controls of a driving scene, built in one call: a
// canvas "DrivingControls" holding the pedals, arrows, steering wheel,
// handbrake and NOS in "DrivingControls/Controls", the drive and reverse
// buttons in "DrivingControls/Gear/Selector", and the dashboard's lights,
// indicators, horn and camera in "DrivingControls/Dashboard". The control
// set shows the layout of the stored control type (arrows, tilt or wheel).
namespace orv {

class DrivingControlSet;

struct DrivingControlsOptions {
  // The online scene's set (MobileMultiControl and its dashboard buttons)
  // instead of the single-player MobileButtons.
  bool online = false;
  // Takes the control type from the preferences first.
  bool applyStoredControlType = true;
  int sortingOrder = 10;
};

DrivingControlSet* BuildDrivingControls(const DrivingControlsOptions& options = {});

// The named operations the controls' buttons call.
void RegisterDrivingControlOperations();

}  // namespace orv
