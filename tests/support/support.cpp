// Placeholder so the support library always has a translation unit.
