// Anchor of the platform library; each service lives in its own file.
