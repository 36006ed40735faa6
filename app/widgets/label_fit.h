#pragma once

class QLabel;

// Labels size themselves to their caption as the design's do: a one-line label is as wide
// as its text, a word-wrapped one keeps its width and is as tall as its text. Only labels
// marked with markAutoSize change; others keep the size they are given.
void markAutoSize(QLabel *label);
void fitLabelToText(QLabel *label);
