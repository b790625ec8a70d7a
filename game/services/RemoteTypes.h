#pragma once
// Analytics, remote configuration, reminders and sharing.
void RegisterRemoteTypes();
