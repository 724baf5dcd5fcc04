# Source files compiled on their own in unity builds: each defines a file-local name (in an
# anonymous namespace, or static) that another file of its target defines too, or a same-named
# file-local function with other parameters (inside one batch a call could pick the other file's), or
# has a file-level `using namespace` (it would reach the files after it in a batch). A file is listed by
# its path from the source root; its target is defined in its folder, or in the parent folder for
# window tests (tests/<area>/ui/).
set(KESTREL_UNITY_ALONE
  editor/app/EditorApp.cpp
  editor/app/stage/MainWndFile.cpp
  editor/app/stage/NewStageDlg.cpp
  editor/app/stage/StageOptionDlg.cpp
  editor/app/worldmap/WorldEventDlg.cpp
  editor/app/worldmap/WorldMapSettingDlg.cpp
  editor/chara/BlockDataWnd.cpp
  editor/chara/CharaDataPage1.cpp
  editor/chara/CharaDataPage2.cpp
  editor/chara/CharaDataPage3.cpp
  editor/chara/CharaPage.cpp
  editor/chara/CondRules.cpp
  editor/chara/DataWndModel.cpp
  editor/chara/ItemDataWnd.cpp
  editor/chara/KeyCondDlg.cpp
  editor/database/SchemePages.cpp
  editor/database/SystemPages.cpp
  game/display/Display.cpp
  game/display/Font.cpp
  game/display/Sound.cpp
  game/display/Surface.cpp
  game/objects/CodeEval.cpp
  game/objects/FlowInst.cpp
  game/objects/GameObj.cpp
  game/objects/PlayerChara.cpp
  game/objects/PresentCommands.cpp
  game/objects/ShotMoves.cpp
  game/objects/StatusOps.cpp
  game/objects/TargetCommand.cpp
  game/scenes/GroupBoxIndex.cpp
  game/scenes/OptionScene.cpp
  game/scenes/Ranking.cpp
  game/scenes/Replay.cpp
  game/scenes/StageEnd.cpp
  game/scenes/StageLayers.cpp
  game/scenes/StagePause.cpp
  game/scenes/StagePlay.cpp
  game/scenes/StageResult.cpp
  game/scenes/StageScene.cpp
  game/scenes/StageSelectScene.cpp
  game/scenes/StageShots.cpp
  game/scenes/WorldMapScene.cpp
  project/Chara.cpp
  tests/common/LogTest.cpp
  tests/common/ui/PropSheetTest.cpp
  tests/editor/app/stage/StageDocTest.cpp
  tests/editor/app/worldmap/WorldMapEditTest.cpp
  tests/editor/app/palette/ui/DataMoveDlgTest.cpp
  tests/editor/app/ui/DlgGraphicPickTest.cpp
  tests/editor/app/ui/EditorProcessTest.cpp
  tests/editor/app/ui/InputDlgTest.cpp
  tests/editor/app/stage/ui/MainWndFileTest.cpp
  tests/editor/app/stage/ui/MainWndMouseTest.cpp
  tests/editor/app/stage/ui/MainWndTest.cpp
  tests/editor/app/palette/ui/PaletteDlgTest.cpp
  tests/editor/app/settings/ui/StageSettingsTest.cpp
  tests/editor/app/stage/ui/TestPlayRoadTest.cpp
  tests/editor/app/worldmap/ui/WorldMapWndTest.cpp
  tests/editor/chara/ui/DataWndTest.cpp
  tests/editor/chara/ui/ItemCmdDialogTest.cpp
  tests/editor/controls/ui/DbCombosTest.cpp
  tests/editor/controls/ui/ListRunnerTest.cpp
  tests/editor/database/ui/PrjOptionWndTest.cpp
  tests/editor/database/ui/SystemSheetTest.cpp
  tests/editor/flow/ui/CmdComputeDialogTest.cpp
  tests/editor/flow/ui/MoveDialogTest.cpp
  tests/editor/flow/ui/ShotDialogTest.cpp
  tests/editor/flow/ui/ShowCmdDialogTest.cpp
  tests/editor/flow/ui/StateCmdDlgTest.cpp
  tests/game/display/DrawQueueTest.cpp
  tests/game/display/ui/DesktopModesTest.cpp
  tests/game/display/ui/EffectsDeviceTest.cpp
  tests/game/display/ui/FillDeviceTest.cpp
  tests/game/display/ui/FontDeviceTest.cpp
  tests/game/display/ui/PresentDeviceTest.cpp
  tests/game/display/ui/SurfaceDeviceTest.cpp
  tests/game/scenes/ProgressScenesTest.cpp
  tests/game/scenes/RideBroadPhaseTest.cpp
  tests/game/scenes/ScreenColorTest.cpp
  tests/game/scenes/StageCollisionsTest.cpp
  tests/game/scenes/StagePlayTest.cpp
  tests/game/scenes/ui/ReplayPlayTest.cpp
  tests/game/scenes/ui/SceneManagerTest.cpp
  tests/game/scenes/ui/StageDisplayTest.cpp
  tests/game/scenes/ui/StageFlowDisplayTest.cpp
  tests/game/scenes/ui/StageShotsDisplayTest.cpp
  tests/project/StageTest.cpp
  tests/support/DialogRecorder.cpp
  tools/bench/FrameBench.cpp
  tools/sample/SamplePictures.cpp
  tools/sample/SampleSounds.cpp
)

# The properties are set in the folder whose CMakeLists.txt defines the file's target: the file's own
# folder, or the nearest one above it (a ui/ folder of tests, a family folder of a library).
foreach(file IN LISTS KESTREL_UNITY_ALONE)
  get_filename_component(dir ${PROJECT_SOURCE_DIR}/${file} DIRECTORY)
  while(NOT EXISTS ${dir}/CMakeLists.txt)
    get_filename_component(dir ${dir} DIRECTORY)
  endwhile()
  set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} DIRECTORY ${dir}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
