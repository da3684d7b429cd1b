#pragma once

// The "Doc Series" dialog, which sets the document series mask. Once a mask is set it can be
// changed but never removed.
void DocSeriesDialog();
