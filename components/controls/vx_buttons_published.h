// The published properties of the three button classes (names, defaults and stored rules as the
// forms write them). Each button's constructor makes sure they are registered.
#pragma once

void RegisterVxButtonsPublished();
