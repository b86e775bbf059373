#pragma once

#include <string>

#include "models/records.h"

// "Dine in - Table 4" with a table number, otherwise the service type alone.
std::string service_text(const RecentSale& sale);
