// Makes the program's dialog templates, strings and icon known to the window layer. Must run
// before the first dialog or icon is loaded; running it again changes nothing.
#pragma once

void RegisterQuorvelResources();
