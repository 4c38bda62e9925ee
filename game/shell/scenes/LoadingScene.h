#pragma once

// Scene content of the loading scene (build position 0) on the 1080 x 1920 canvas:
//
//   DataManager, LocalizationManager, AudioManager   the kept managers, created first
//   Main Camera
//   Services                the run's one kept object (ServicesObject.h)
//   CheckIdDevice           reads the test-device table; gone with the scene, its answer stays
//   Loading                 SplashFadeOutController, ProgressScene, PreloadManager
//   Canvas
//     Background
//     Logo                  the logo of the device's language group; fades out after 2 s
//     CurrentProgress       shown once the logo has gone
//       Bar/Handle          the load's progress (the bar's size)
//       LoadingText         "45%"
void BuildLoadingScene();
