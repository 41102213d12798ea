@echo off
rem Generates the C# solution of this project for Visual Studio 2022.
pushd %~dp0
premake5 vs2022
popd
pause
