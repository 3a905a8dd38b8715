return {
    firstRun = false,
    rewardCheckCount = 9,
    selectedPiecesSet = 1,
    showedFirstHelp = true,
    showedMatch4Help = true,
}
