#pragma once

// "Edit Templates": the header and footer lines and the copies of every document template. OK
// puts the edited templates in place on this terminal, saves them and sends them to the others.
void EditTemplatesWindow();
