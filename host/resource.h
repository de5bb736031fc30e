// Resource identifiers of the host program.
#ifndef PELORA_HOST_RESOURCE_H
#define PELORA_HOST_RESOURCE_H

#define IDI_APP_ICON 101

#endif
