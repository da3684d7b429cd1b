#pragma once

// What production planning knows of the products it plans: shelf lives, compositions, the
// resources that production takes, batch sizes, and the day's events of requests, production and
// waste in the two views, real and theoretical.

#include "tabledb/row_fields.h"
#include "tabledb/table.h"

struct PlannedProductRow {
  // clang-format off
  TABLE_FIELDS(PlannedProductRow,
    (int,    code,       N(6).Key()),
    (int,    expire,     N(6)),     // Shelf life in seconds.
    (double, waste_cost, N(6, 2)),  // Of throwing one unit away.
    (int,    stock_max,  N(6)),     // 0: no limit.
    (int,    min_order,  N(6)),     // Not read by the planning.
    (bool,   deleted,    L()))
  // clang-format on
};

// One unit of `product` is made of `quantity` units of `require`.
struct ProductChainRow {
  // clang-format off
  TABLE_FIELDS(ProductChainRow,
    (int, product,  N(6).Key()),
    (int, require,  N(6).Key()),
    (int, quantity, N(6)))
  // clang-format on
};

// What making one unit of a product takes of a resource: seconds, on a time resource.
struct ResourceUsageRow {
  // clang-format off
  TABLE_FIELDS(ResourceUsageRow,
    (int, product,  N(6).Key()),
    (int, resource, N(6).Key()),
    (int, quantity, N(6)))
  // clang-format on
};

struct ProductionResourceRow {
  // clang-format off
  TABLE_FIELDS(ProductionResourceRow,
    (int,         code,      N(6).Key()),
    (std::string, name,      C(30)),
    (double,      hour_cost, N(6, 2)),
    (int,         interval,  N(6)),
    (int,         limit,     N(6)),
    (bool,        space,     L()),  // A storage space, not a time resource.
    (bool,        deleted,   L()))
  // clang-format on
};

// A batch size in which a product can be made, and its cost in percent.
struct ProductionGroupRow {
  // clang-format off
  TABLE_FIELDS(ProductionGroupRow,
    (int, product,  N(6).Key()),
    (int, quantity, N(4).Key()),
    (int, cost,     N(3)))
  // clang-format on
};

enum class ProductionEventType {
  kRequest = 1,
  kProductionOrder = 2,
  kWaste = 3,
  kRequestCancellation = 4,
  kOrderCancellation = 5,
  kDemandSnapshot = 6,  // Demand per hour x 100.
  kRecommendation = 7,  // The real run's order for the current slot, one row a product.
  kOtherRequest = 8,
};

struct ProductionEventRow {
  // clang-format off
  TABLE_FIELDS(ProductionEventRow,
    (int,                 id,          N(6).Key()),
    (bool,                theoretical, L()),
    (ProductionEventType, ev_type,     N(1)),
    (std::int64_t,        stamp,       N(10)),  // Local seconds since 1970.
    (int,                 product,     N(6)),
    (int,                 quantity,    N(6)),
    (bool,                engine,      L()))     // Written by the planning itself.
  // clang-format on
};

extern Table<PlannedProductRow> prodproduct;
extern Table<ProductChainRow> prodchain;
extern Table<ResourceUsageRow> prodresusage;
extern Table<ProductionResourceRow> prodresource;
extern Table<ProductionGroupRow> prodgroup;
extern Table<ProductionEventRow> prodevents;
