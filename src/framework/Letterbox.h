// Maps the 800 x 600 virtual screen into the window with its aspect kept: bars, clipping,
// the virtual mouse. Also the desktop size recorded at start.
#pragma once

struct TDim;
struct TRGB;

// Module state (all 0 at start).
extern float _xoffset, _yoffset;  // virtual area's top-left corner inside the scaled window
extern float _vwidth, _vheight;   // the requested virtual size
extern int _mode;                 // bit 1: bars and clipping; bit 4: integer scale
extern int _bred, _bgreen, _bblue;

extern int _START_DESCTOP_WIDTH;
extern int _START_DESCTOP_HEIGHT;
extern int YmScreenWidth;
extern int YmScreenHeight;
int _desktopWidth();
int _desktopHeight();

void resetLetterbox();  // back to the all-zero start state

void SetAspectResolution(int mode, float width, float height);
void SwitchAspectMode(int mode);
void AspectCls();
void SetAspectViewport(float x, float y, float width, float height);
void GetAspectViewport(int& x, int& y, int& w, int& h);
void SetAspectOrigin(float x, float y);
void GetAspectOrigin(float& x, float& y);
float AspectMouseX();
float AspectMouseY();
void MoveAspectMouse(float x, float y);
float AspectResolutionWidth();
float AspectResolutionHeight();
void SetAspectColor(int r, int g, int b);

void SetColorRGB(const TRGB& rgb);
void drawDims(const TDim& dim);
void initGraph(int w, int h);
