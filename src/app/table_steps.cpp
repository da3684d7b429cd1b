// The steps of the start-up that build the table list and keep it in step with the table images
// that other terminals store.

#include "app/startup_steps.h"
#include "service/tables/automatic_products.h"
#include "service/tables/table_image.h"
#include "tabledb/replication.h"

void CreateTables() {
  // This terminal's own saves are in its records already.
  Replication().file_written = [](const FileWrite& write, ChangeOrigin origin) {
    if (origin == ChangeOrigin::kNetwork) OnTableFileWritten(write.path, write.data);
  };
  BuildTableListAtStartup();
  StartTableButtonRefresh();
}

void RequestAutomaticDailyProducts() { AddDailyProductsToOpenTables(); }
