return {
    firstRun = false,
    selectedPiecesSet = 1,
    showedFirstHelp = true,
    showedTutorial = false,
    rewardCheckCount = 12,
    didRateApp = true,
}
