#pragma once

#include "tabledb/dictionary/people.h"

// The client whose account and fiscal data stand for this one: its associate, when it has one.
ClientRow ApplyAssociateClient(const ClientRow& client);
