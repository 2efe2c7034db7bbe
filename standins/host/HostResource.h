// The ids of the host's resources, clear of the add-in's.
#pragma once

#define IDD_HOST_FRAME 9000
#define IDC_HOST_PAGES 9001
