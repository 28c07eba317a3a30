// The date-range reports of past expiry handlings, one per kind: tallydesk's range report over the kind's
// history table, the rows whose handling time falls within the picker's range (both bounds included).
#pragma once

void register_expiry_history_reports();
