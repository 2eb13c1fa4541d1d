// Anchor of the records library; the codecs live in their own files.
