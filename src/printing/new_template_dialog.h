#pragma once

// "New Template": a template type and one of its indexes. Gives the template's key, or -1 on
// Cancel.
int NewTemplateDialog();
