#include "app/startup_steps.h"
#include "backoffice/catalogue/compositions.h"
#include "tabledb/dictionary/catalogue.h"

// Each terminal derives its own flattened compositions, now and whenever its units or
// compositions change here or on another terminal.
void GenerateExplodedProductParts() {
  unit.SetChangeCallback(RebuildFlattenedCompositions);
  productpart.SetChangeCallback(RebuildFlattenedCompositions);
}
