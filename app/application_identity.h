#pragma once

// Names the application for its settings. Each window keeps exactly its own title: a
// display name would make the window system append itself to the title of every window and
// box but a main window titled with it.
void nameApplication();
