#pragma once

#include "models/dining_table.h"
#include "models/initial_data.h"
#include "models/menu.h"
#include "models/orders.h"
#include "models/report.h"
#include "models/sales.h"
#include "models/settings.h"
#include "models/shifts.h"
#include "models/table_number.h"
#include "models/user.h"
