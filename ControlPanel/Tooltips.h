#pragma once
// What each field and button of the control panel means, shown when the pointer rests on it.

class TControl_Panel;

// Gives every edit and button of the panel its tooltip: the meaning, the unit and an example.
// They show whichever window is active.
void SetPanelTooltips(TControl_Panel &panel);
